import { SqlDatabase } from '../storage/sql-database';

export const NOTES_DB = 'sqlite:notes.db';

/**
 * The note database, opened (on first use created and migrated) while this module loads. Every
 * module importing it, and so every page, waits for the answer before it runs.
 */
export const notesDb: SqlDatabase = await SqlDatabase.load(NOTES_DB);
