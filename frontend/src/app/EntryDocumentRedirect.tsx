// The window's first page is the index document itself; its path stands for the start of the application.
import { Navigate, useLocation } from 'react-router';

export const ENTRY_DOCUMENT_PATH = '/index.html';

export function EntryDocumentRedirect() {
  const { search, hash } = useLocation();
  return <Navigate to={{ pathname: '/', search, hash }} replace />;
}
