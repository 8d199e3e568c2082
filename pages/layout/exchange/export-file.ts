import { save } from '../../shared/bridge/dialog';
import { writeTextFile } from '../../shared/bridge/fs';
import {
  exportCollection,
  getCollectionNotes,
  getPositionedNotes,
  type CollectionWithCount,
  type ExportRecord,
  type PositionalListing,
} from '../../shared/data';
import { SortOrder, type Theme } from '../../shared/state';
import { failureText } from '../../shared/failures/failure-text';
import { fileNameOf } from './collection-file';
import { exportFileTypes, ExportFileType } from './export-file-types';
import { notesAsText } from './text-export';

export const NO_FILE_CHOSEN = 'Export requires a file to export to.';
export const EMPTY_EXPORT = 'There was a problem.';

/** What the Export dialog says once a file is written. */
export function exportedText(path: string): string {
  return `Exported to ${fileNameOf(path)}.`;
}

/** What the Export dialog says when an attempt wrote nothing. */
export function exportFailedText(failure: unknown): string {
  const text = failureText(failure);
  return text === NO_FILE_CHOSEN ? text : `Export failed: ${text}`;
}

/** Asks for the file to write, with the filter of the file type; fails when none is chosen. */
async function chooseTarget(type: ExportFileType): Promise<string> {
  const entry = exportFileTypes.find((candidate) => candidate.value === type);
  const path = await save({ title: 'Export To', filters: entry ? [entry.filter] : [] });
  if (!path) throw new Error(NO_FILE_CHOSEN);
  return path;
}

/**
 * Writes the collection's exchange record, with `theme` when one is given, as compact JSON.
 * Resolves the path written.
 */
export async function exportAsVellix(
  collection: CollectionWithCount,
  theme: Theme | null,
): Promise<string> {
  const path = await chooseTarget(ExportFileType.Vellix);
  const record: (ExportRecord & { theme?: Theme }) | null = await exportCollection(collection);
  if (!record) throw new Error(EMPTY_EXPORT);
  if (theme) record.theme = theme;
  await writeTextFile(path, JSON.stringify(record));
  return path;
}

/**
 * Writes the notes of the positional in their order, or of the whole collection oldest first,
 * as plain text. Resolves the path written.
 */
export async function exportAsText(
  collection: CollectionWithCount,
  positional: PositionalListing | null,
): Promise<string> {
  const path = await chooseTarget(ExportFileType.Text);
  const notes = positional
    ? await getPositionedNotes(positional.id)
    : await getCollectionNotes(collection.id, SortOrder.DateAddedAscending);
  await writeTextFile(path, notesAsText(notes.map((note) => note.content)));
  return path;
}
