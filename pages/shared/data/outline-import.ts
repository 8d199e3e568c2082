import { insertIdOf, type BatchStatement } from '../storage/sql-database';
import { INSERT_NOTE } from './notes';
import { notesDb } from './notes-db';
import { INSERT_POSITIONAL, INSERT_POSITIONED_NOTE } from './positionals';

/** A note of an imported outline: sanitised markup and its depth. */
export interface ImportedOutlineNote {
  markup: string;
  depth: number;
}

/** What an outline import made. */
export interface ImportedOutline {
  id: number;
  name: string;
  positionalId: number;
}

/**
 * Makes a new collection holding the notes, with one positional placing them all in their order
 * (positions 0, 1, 2, …) at their depths. One transaction: a failure, or a crash, part-way leaves
 * nothing behind. Every value is bound, never put into SQL text.
 */
export async function importOutline(
  collectionName: string,
  positionalName: string,
  notes: readonly ImportedOutlineNote[],
): Promise<ImportedOutline> {
  const collection = insertIdOf(0);
  const positional = insertIdOf(1);
  const statements: BatchStatement[] = [
    { query: 'INSERT INTO collections (name) VALUES ($1)', values: [collectionName] },
    { query: INSERT_POSITIONAL, values: [positionalName, collection] },
  ];
  notes.forEach(({ markup, depth }, position) => {
    const note = insertIdOf(statements.length);
    statements.push(
      { query: INSERT_NOTE, values: [markup, collection] },
      { query: INSERT_POSITIONED_NOTE, values: [positional, note, position, depth] },
    );
  });
  const [made, placed] = await notesDb.batch(statements);
  return { id: made!.lastInsertId, name: collectionName, positionalId: placed!.lastInsertId };
}
