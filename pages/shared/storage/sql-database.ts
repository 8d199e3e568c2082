import { invoke } from '../bridge/host-bridge';
import type { JsonValue } from '../bridge/wire';

/** A row as the host converts it: column name to value (dates as text, flags as 0 and 1). */
export type Row = Record<string, JsonValue>;

export interface QueryResult {
  rowsAffected: number;
  lastInsertId: number;
}

/** Stands, in a batch, for the id of the row inserted by the batch's statement at `statement`. */
export interface InsertIdOf {
  insertIdOf: number;
}

/** A value of a batch statement: bound as `execute` binds it, or an earlier statement's new id. */
export type BatchValue = null | boolean | number | string | JsonValue[] | InsertIdOf;

/**
 * One user action that can be taken back: every write sent with the same step is one entry of
 * the host's undo history, named by `label` ("Delete Note").
 */
export interface UndoStep {
  id: string;
  label: string;
}

/** The names of the steps undo and redo would take; null where there is none. */
export interface HistoryLabels {
  undo: string | null;
  redo: string | null;
}

/** A row brought back under another name, because its own was taken meanwhile. */
export interface RestoredRow {
  table: string;
  id: number;
  name: string;
  was: string;
}

/** A step taken back or done again. */
export interface AppliedStep {
  label: string;
  restored: RestoredRow[];
}

export interface BatchStatement {
  query: string;
  values: BatchValue[];
}

function stepArg(step: UndoStep | undefined): { step?: { id: string; label: string } } {
  return step ? { step: { id: step.id, label: step.label } } : {};
}

/** The new id of the row that statement `statement` (counted from 0) of the same batch inserts. */
export function insertIdOf(statement: number): InsertIdOf {
  return { insertIdOf: statement };
}

/**
 * A database opened by the host's SQL service, named by its connection string such as
 * "sqlite:notes.db". Values are bound to the numbered parameters $1, $2, … of the statement.
 */
export class SqlDatabase {
  // Settles when the database is open; every command waits for it (a failed load fails them).
  readonly #loaded: Promise<unknown>;

  constructor(
    readonly path: string,
    loaded: Promise<unknown> = Promise.resolve(),
  ) {
    this.#loaded = loaded;
  }

  /** Opens (on first use creates and migrates) the database; resolves a handle to it. */
  static async load(db: string): Promise<SqlDatabase> {
    return new SqlDatabase(await invoke<string>('plugin:sql|load', { db }));
  }

  /**
   * A handle at once, while the database opens (on first use is created and migrated): its
   * commands are sent once it is open, so a page can be drawn meanwhile.
   */
  static opening(db: string): SqlDatabase {
    return new SqlDatabase(db, invoke<string>('plugin:sql|load', { db }));
  }

  /** Settles once the database is open; rejected with the failure of its opening. */
  async whenLoaded(): Promise<void> {
    await this.#loaded;
  }

  /** A handle to a database that is already loaded; sends nothing. */
  static get(db: string): SqlDatabase {
    return new SqlDatabase(db);
  }

  /** With a `step`, what the statement changes becomes part of that step of the undo history. */
  async execute(query: string, values: JsonValue[] = [], step?: UndoStep): Promise<QueryResult> {
    await this.#loaded;
    const [rowsAffected, lastInsertId] = await invoke<[number, number]>('plugin:sql|execute', {
      db: this.path,
      query,
      values,
      ...stepArg(step),
    });
    return { lastInsertId, rowsAffected };
  }

  /** A statement that writes and answers rows (RETURNING) takes a `step` as `execute` does. */
  async select<T = Row[]>(query: string, values: JsonValue[] = [], step?: UndoStep): Promise<T> {
    await this.#loaded;
    return invoke<T>('plugin:sql|select', { db: this.path, query, values, ...stepArg(step) });
  }

  /**
   * Runs the statements in order in one transaction: every one is stored, or (when one fails)
   * none is and the failure is answered. Resolves one result per statement, as `execute` gives it.
   */
  async batch(statements: readonly BatchStatement[], step?: UndoStep): Promise<QueryResult[]> {
    await this.#loaded;
    const answered = await invoke<[number, number][]>('plugin:sql|batch', {
      db: this.path,
      statements,
      ...stepArg(step),
    });
    return answered.map(([rowsAffected, lastInsertId]) => ({ lastInsertId, rowsAffected }));
  }

  /**
   * Takes the newest step back (`undo`) or does the newest undone one again (`redo`), all of it or
   * nothing. Null when there is no such step; a step whose rows were changed since is refused
   * (rejected with the host's text) and dropped from the history.
   */
  async walkHistory(direction: 'undo' | 'redo'): Promise<AppliedStep | null> {
    await this.#loaded;
    return invoke<AppliedStep | null>(`plugin:sql|${direction}`, { db: this.path });
  }

  async historyLabels(): Promise<HistoryLabels> {
    await this.#loaded;
    return invoke<HistoryLabels>('plugin:sql|history', { db: this.path });
  }

  /** Closes the database named `db`, or every loaded database when `db` is absent. */
  close(db?: string): Promise<boolean> {
    return invoke<boolean>('plugin:sql|close', { db });
  }
}
