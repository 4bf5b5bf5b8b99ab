// The user's "Siapkan data offline": the store's copy downloaded now, its failure as a text to show.
import { downloadOfflineData } from '@/lib/offline';
import { PREPARE_FAILED_TEXT, errorText } from './offlineTexts';

export async function prepareOfflineCopy(): Promise<string | null> {
  try {
    await downloadOfflineData();
    return null;
  } catch (error) {
    return errorText(error, PREPARE_FAILED_TEXT);
  }
}
