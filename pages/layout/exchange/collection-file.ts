// Reading a chosen collection file before anything is imported from it.

/** The part of a path after its last separator ("/" here, "\" on Windows). */
export function fileNameOf(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

export const NOT_A_COLLECTION_FILE = 'This is not a Vellix collection file.';
export const UNREADABLE_FILE = 'This file could not be read as text.';

/** A parsed collection file: at least a "collection" member with a text name. */
export interface CollectionFile {
  collection: { name: string } & Record<string, unknown>;
  theme?: unknown;
  [member: string]: unknown;
}

export type CollectionFileReading = { file: CollectionFile } | { error: string };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * Parses the text of a chosen file. Anything but a JSON object whose "collection" member is an
 * object with a text "name" is refused here, so the dialog offers no import for it; the rest of
 * the record is checked by the import itself before it writes anything.
 */
export function readCollectionFile(text: string): CollectionFileReading {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { error: NOT_A_COLLECTION_FILE };
  }
  if (!isRecord(parsed) || !isRecord(parsed.collection)) return { error: NOT_A_COLLECTION_FILE };
  if (typeof parsed.collection.name !== 'string') return { error: NOT_A_COLLECTION_FILE };
  return { file: parsed as CollectionFile };
}
