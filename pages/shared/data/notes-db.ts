import { SqlDatabase } from '../storage/sql-database';

export const NOTES_DB = 'sqlite:notes.db';

/**
 * The note database, opened (on first use created and migrated) from the moment this module
 * loads. The pages are drawn meanwhile; every command waits until it is open.
 */
export const notesDb: SqlDatabase = SqlDatabase.opening(NOTES_DB);
