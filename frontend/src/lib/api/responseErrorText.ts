// Failure texts read from an answer of the API.

function parseJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

function stringField(value: unknown, key: string): string | undefined {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return undefined;
  const field = (value as Record<string, unknown>)[key];
  return typeof field === 'string' && field !== '' ? field : undefined;
}

async function readText(response: Response): Promise<string> {
  try {
    return await response.text();
  } catch {
    return '';
  }
}

export async function responseErrorText(response: Response, fallback: string): Promise<string> {
  const text = await readText(response);
  if (!text) return fallback;
  const body = parseJson(text);
  return stringField(body, 'detail') ?? stringField(body, 'message') ?? stringField(body, 'error') ?? fallback;
}

// The answer's JSON `error` text when it has one, else the fallback.
export async function errorFieldText(response: Response, fallback: string): Promise<string> {
  const text = await readText(response);
  return stringField(parseJson(text), 'error') ?? fallback;
}
