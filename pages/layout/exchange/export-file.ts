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
import { getCollectionView, getThemeList, SortOrder, type Theme } from '../../shared/state';
import { failureText } from '../../shared/failures/failure-text';
import { fileNameOf } from './collection-file';
import { exportFileTypes, ExportFileType } from './export-file-types';
import { countsLevel } from './list-kinds';
import { outlineAsOpml } from './opml-outline';
import type { OutlineItem } from './outline-items';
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

/** The notes of the positional at their depths, or of the whole collection oldest first, flat. */
async function outlineItems(
  collection: CollectionWithCount,
  positional: PositionalListing | null,
): Promise<OutlineItem[]> {
  if (!positional) {
    const notes = await getCollectionNotes(collection.id, SortOrder.DateAddedAscending);
    return notes.map((note) => ({ markup: note.content, depth: 0 }));
  }
  const notes = await getPositionedNotes(positional.id);
  return notes.map((note) => ({ markup: note.content, depth: note.indents }));
}

/** The theme the collection's outlines are drawn in; null when it cannot be told. */
async function collectionTheme(collectionId: number): Promise<Theme | null> {
  const [view, themes] = await Promise.all([getCollectionView(collectionId), getThemeList()]);
  const themeId = view?.themeId ?? 1;
  return themes.find((theme) => theme.id === themeId) ?? null;
}

/**
 * Writes the positional (or the whole collection oldest first, as a flat list) as a Markdown
 * list, numbered at the levels the collection's theme labels with a count. Resolves the path.
 */
export async function exportAsMarkdown(
  collection: CollectionWithCount,
  positional: PositionalListing | null,
): Promise<string> {
  const path = await chooseTarget(ExportFileType.Markdown);
  const [items, theme, { outlineAsMarkdown }] = await Promise.all([
    outlineItems(collection, positional),
    positional ? collectionTheme(collection.id) : null,
    import('./markdown-outline'),
  ]);
  await writeTextFile(
    path,
    outlineAsMarkdown(items, (depth) => countsLevel(theme, depth)),
  );
  return path;
}

/**
 * Writes the positional (or the whole collection oldest first, flat) as an OPML outline titled
 * with its name. Resolves the path written.
 */
export async function exportAsOpml(
  collection: CollectionWithCount,
  positional: PositionalListing | null,
): Promise<string> {
  const path = await chooseTarget(ExportFileType.Opml);
  const items = await outlineItems(collection, positional);
  await writeTextFile(path, outlineAsOpml(positional?.name ?? collection.name, items));
  return path;
}
