// The "Export" button of a list page, its format menu, the rows read while it runs and its abort.
import { Button, Dropdown, Label, Spinner } from '@heroui/react';
import { LuDownload } from 'react-icons/lu';
import {
  CANCEL_EXPORT_TEXT,
  EXPORT_BUTTON_TEXT,
  EXPORT_MENU,
  EXPORTING_TEXT,
  missingCharactersText,
  readProgressText,
  savedToText,
} from './exportTexts';
import type { ListExport } from './useListExport';

export interface ExportMenuProps {
  listExport: ListExport;
  // The page's own reasons: no rows, or the list still loading.
  isDisabled?: boolean;
}

export function ExportMenu({ listExport, isDisabled = false }: ExportMenuProps) {
  const { exporting, progress, savedTo, missingCharacters } = listExport;
  return (
    <div className="flex flex-wrap items-center gap-2">
      <Dropdown>
        <Button variant="secondary" isDisabled={isDisabled || exporting}>
          {exporting ? <Spinner size="sm" aria-hidden="true" /> : <LuDownload aria-hidden="true" />}
          {exporting ? EXPORTING_TEXT : EXPORT_BUTTON_TEXT}
        </Button>
        <Dropdown.Popover placement="bottom end">
          <Dropdown.Menu aria-label={EXPORT_BUTTON_TEXT} onAction={(key) => listExport.startExport(key)}>
            {EXPORT_MENU.map((item) => (
              <Dropdown.Item key={item.id} id={item.id} textValue={item.label}>
                <Label>{item.label}</Label>
              </Dropdown.Item>
            ))}
          </Dropdown.Menu>
        </Dropdown.Popover>
      </Dropdown>
      {exporting ? (
        <>
          <span role="status" className="text-sm text-muted">
            {progress ? readProgressText(progress.read, progress.total) : null}
          </span>
          <Button size="sm" variant="ghost" onPress={listExport.cancelExport}>
            {CANCEL_EXPORT_TEXT}
          </Button>
        </>
      ) : (
        <>
          {savedTo ? (
            <span role="status" className="text-sm text-muted">
              {savedToText(savedTo)}
            </span>
          ) : null}
          {/* Marks in the file are never left for the reader to find alone. */}
          {missingCharacters > 0 ? (
            <span role="status" className="text-sm text-warning">
              {missingCharactersText(missingCharacters)}
            </span>
          ) : null}
        </>
      )}
    </div>
  );
}
