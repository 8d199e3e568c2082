// Reading a chosen Markdown or OPML file as an outline to import.

import { NAME_LIMIT } from '../../shared/widgets/name-rules';
import { readOpmlOutline } from './opml-outline';
import { NO_ITEMS, type ReadOutline } from './outline-items';

/** The outline formats the import reads besides collection files. */
export type OutlineFormat = 'markdown' | 'opml';

const FORMAT_OF_EXTENSION: Record<string, OutlineFormat> = {
  md: 'markdown',
  markdown: 'markdown',
  opml: 'opml',
};

/** The outline format a file's extension names (in any case); null for any other file. */
export function outlineFormatOf(fileName: string): OutlineFormat | null {
  const dot = fileName.lastIndexOf('.');
  if (dot <= 0) return null;
  return FORMAT_OF_EXTENSION[fileName.slice(dot + 1).toLowerCase()] ?? null;
}

/** The file's name without its extension: what an imported outline is named after. */
export function baseNameOf(fileName: string): string {
  const dot = fileName.lastIndexOf('.');
  return dot > 0 ? fileName.slice(0, dot) : fileName;
}

/** The name cut to the name limit (counted in characters, not UTF-16 units). */
const withinNameLimit = (name: string) => [...name].slice(0, NAME_LIMIT).join('');

/** A name for the imported positional: the file's title, or its name, within the name limit. */
export function positionalNameFor(outline: ReadOutline, fileName: string): string {
  return withinNameLimit((outline.title ?? '').trim() || baseNameOf(fileName).trim() || 'Imported');
}

/**
 * The name the import offers for the new collection: the file's name, within the name limit, so
 * that a long file name does not start the dialog on an error (the user may still change it).
 */
export function collectionNameFor(fileName: string): string {
  return withinNameLimit(baseNameOf(fileName).trim());
}

/**
 * The outline a file of this format holds. Throws an error with a text for the user when it
 * cannot be read or holds no notes. The Markdown reader is loaded only here.
 */
export async function readOutlineFile(format: OutlineFormat, text: string): Promise<ReadOutline> {
  const outline =
    format === 'opml'
      ? readOpmlOutline(text)
      : (await import('./markdown-outline')).readMarkdownOutline(text);
  if (outline.items.length === 0) throw new Error(NO_ITEMS);
  return outline;
}
