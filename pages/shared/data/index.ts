// The data access layer: every read and change of collections, notes, positionals and placements,
// and the collection exchange record. Importing it starts opening the note database.
export { notesDb } from './notes-db';
export {
  getAllCollections,
  getCollection,
  getCollectionsWithCounts,
  getFavoriteCollections,
  getLastOpenedCollection,
  insertCollection,
  renameCollection,
  deleteCollection,
  setCollectionFavorite,
  touchCollection,
} from './collections';
export {
  getCollectionNotes,
  getCollectionNotesPage,
  insertNote,
  updateNoteContent,
  insertNoteStamped,
  updateNoteContentStamped,
  deleteNote,
  deleteNotes,
  moveNoteToCollection,
  copyNoteToCollection,
} from './notes';
export {
  getAllPositionals,
  getCollectionPositionals,
  insertPositional,
  renamePositional,
  deletePositional,
  countPositionedNotes,
  getPositionedNotes,
  getPositionedNotesPage,
  insertPositionedNote,
  appendNoteToPositional,
  insertNoteAtEndOfPositional,
  insertPlacedNoteStamped,
  updatePositionedNote,
  storePositions,
  removeNoteFromPositional,
  removeNotesFromPositional,
  appendDuplicatesToPositional,
  insertNotesIntoPositional,
  getOtherPositionalNames,
  type DuplicatedNote,
} from './positionals';
export { exportCollection, importCollection } from './exchange';
export { importOutline, type ImportedOutline, type ImportedOutlineNote } from './outline-import';
export { VERSION_MISMATCH } from './import-record';
export { COLLECTION_GONE, POSITIONAL_GONE } from './row-change';
export type * from './rows';
export type { QueryResult } from '../storage/sql-database';
