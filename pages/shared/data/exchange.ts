import { getVersion } from '../bridge/app';
import {
  insertIdOf,
  type BatchStatement,
  type BatchValue,
  type InsertIdOf,
} from '../storage/sql-database';
import { checkImportRecord } from './import-record';
import { INSERT_NOTE } from './notes';
import { notesDb } from './notes-db';
import { INSERT_POSITIONAL, INSERT_POSITIONED_NOTE } from './positionals';
import type {
  ExportRecord,
  ExportedPositional,
  ImportedCollection,
  Note,
  PositionedNote,
} from './rows';

/** The collection's exchange record; `collection` is put in unchanged. */
export async function exportCollection(
  collection: ExportRecord['collection'],
): Promise<ExportRecord> {
  const positionals = await notesDb.select<ExportedPositional[]>(
    'SELECT id, name, created_at FROM positionals WHERE collection_id = $1',
    [collection.id],
  );
  const version = await getVersion();
  const notes = await notesDb.select<Note[]>('SELECT * FROM notes WHERE collection_id = $1', [
    collection.id,
  ]);
  const positionedNotes: PositionedNote[] = [];
  for (const positional of positionals) {
    positionedNotes.push(
      ...(await notesDb.select<PositionedNote[]>(
        'SELECT * FROM positioned_notes WHERE positional_id = $1',
        [positional.id],
      )),
    );
  }
  return { version, collection, notes, positionals, positionedNotes };
}

/** Each placement of the record with its position turned into its rank within its positional. */
function rankedPlacements(placements: readonly PositionedNote[]): PositionedNote[] {
  const byPositional = new Map<number, PositionedNote[]>();
  for (const placement of placements) {
    const group = byPositional.get(placement.positional_id);
    if (group) group.push(placement);
    else byPositional.set(placement.positional_id, [placement]);
  }
  const ranks = new Map<PositionedNote, number>();
  for (const group of byPositional.values()) {
    // A stable sort: placements that share a position keep their record order.
    group
      .sort((a, b) => a.position - b.position)
      .forEach((placement, rank) => ranks.set(placement, rank));
  }
  return placements.map((placement) => ({ ...placement, position: ranks.get(placement)! }));
}

/**
 * The statements of an import: the collection, its notes, its positionals, then the placements,
 * each row in record order. The new rows' ids are referred to by the statements that insert
 * them. A placement naming a note or positional the record does not carry has nothing to point
 * to and is left out; positions become 0, 1, 2, … within each positional, in the record's order,
 * so no two placements of a positional share one.
 */
function importStatements(record: ExportRecord): BatchStatement[] {
  const statements: BatchStatement[] = [
    { query: 'INSERT INTO collections (name) VALUES ($1)', values: [record.collection.name] },
  ];
  const collection = insertIdOf(0);
  const add = (query: string, values: BatchValue[]): InsertIdOf => {
    statements.push({ query, values });
    return insertIdOf(statements.length - 1);
  };
  const noteIds = new Map<number, InsertIdOf>();
  for (const note of record.notes) {
    noteIds.set(note.id, add(INSERT_NOTE, [note.content, collection]));
  }
  const positionalIds = new Map<number, InsertIdOf>();
  for (const positional of record.positionals) {
    positionalIds.set(positional.id, add(INSERT_POSITIONAL, [positional.name, collection]));
  }
  const placed = record.positionedNotes.filter(
    (placement) => positionalIds.has(placement.positional_id) && noteIds.has(placement.note_id),
  );
  for (const placement of rankedPlacements(placed)) {
    add(INSERT_POSITIONED_NOTE, [
      positionalIds.get(placement.positional_id)!,
      noteIds.get(placement.note_id)!,
      placement.position,
      placement.indents,
    ]);
  }
  return statements;
}

/**
 * Makes a new collection from an exchange record, with new ids and fresh dates; a "theme" member
 * is left to the caller. The record must come from this version of the program.
 *
 * Everything is stored in one transaction: a failure, or a crash, part-way leaves nothing behind.
 */
export async function importCollection(record: unknown): Promise<ImportedCollection> {
  const checked = checkImportRecord(record, await getVersion());
  const [collection] = await notesDb.batch(importStatements(checked));
  return { id: collection!.lastInsertId, name: checked.collection.name };
}
