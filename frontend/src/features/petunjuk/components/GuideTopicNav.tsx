// The guide's side column: the search field and one button per matching topic.
import { Label, SearchField } from '@heroui/react';
import type { GuideTopic } from '../guideContent';

export interface GuideTopicNavProps {
  search: string;
  onSearch: (search: string) => void;
  topics: readonly GuideTopic[];
  selectedId: string;
  onChoose: (id: string) => void;
}

export function GuideTopicNav({ search, onSearch, topics, selectedId, onChoose }: GuideTopicNavProps) {
  return (
    <div className="flex min-h-0 flex-col gap-4 lg:w-[246px] lg:shrink-0 lg:border-r lg:border-separator lg:pr-4">
      <SearchField value={search} onChange={onSearch} fullWidth>
        <Label>Cari petunjuk</Label>
        <SearchField.Group>
          <SearchField.SearchIcon />
          <SearchField.Input placeholder="Cari petunjuk..." />
          <SearchField.ClearButton />
        </SearchField.Group>
      </SearchField>
      <nav aria-label="Topik petunjuk" className="min-h-0 lg:flex-1 lg:overflow-y-auto">
        {topics.length === 0 ? (
          <p className="text-sm text-muted">Topik tidak ditemukan.</p>
        ) : (
          <ul className="guide-topics flex flex-wrap gap-2 md:flex-nowrap md:overflow-x-auto lg:flex-col lg:overflow-x-visible">
            {topics.map((topic) => {
              const current = topic.id === selectedId;
              return (
                <li key={topic.id} className="shrink-0">
                  <button
                    type="button"
                    aria-current={current ? 'true' : undefined}
                    onClick={() => onChoose(topic.id)}
                    className={`guide-topic relative w-full rounded-xl px-3 py-2 text-left text-sm whitespace-nowrap lg:whitespace-normal ${
                      current
                        ? 'bg-[color-mix(in_oklab,var(--accent)_12%,transparent)] font-medium text-foreground'
                        : 'text-muted hover:bg-default max-lg:border max-lg:border-separator'
                    }`}
                  >
                    {current && <span aria-hidden="true" className="guide-topic__bar" />}
                    {topic.title}
                  </button>
                </li>
              );
            })}
          </ul>
        )}
      </nav>
    </div>
  );
}
