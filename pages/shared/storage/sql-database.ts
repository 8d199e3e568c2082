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

export interface BatchStatement {
  query: string;
  values: BatchValue[];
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
  constructor(readonly path: string) {}

  /** Opens (on first use creates and migrates) the database; resolves a handle to it. */
  static async load(db: string): Promise<SqlDatabase> {
    return new SqlDatabase(await invoke<string>('plugin:sql|load', { db }));
  }

  /** A handle to a database that is already loaded; sends nothing. */
  static get(db: string): SqlDatabase {
    return new SqlDatabase(db);
  }

  async execute(query: string, values: JsonValue[] = []): Promise<QueryResult> {
    const [rowsAffected, lastInsertId] = await invoke<[number, number]>('plugin:sql|execute', {
      db: this.path,
      query,
      values,
    });
    return { lastInsertId, rowsAffected };
  }

  select<T = Row[]>(query: string, values: JsonValue[] = []): Promise<T> {
    return invoke<T>('plugin:sql|select', { db: this.path, query, values });
  }

  /**
   * Runs the statements in order in one transaction: every one is stored, or (when one fails)
   * none is and the failure is answered. Resolves one result per statement, as `execute` gives it.
   */
  async batch(statements: readonly BatchStatement[]): Promise<QueryResult[]> {
    const answered = await invoke<[number, number][]>('plugin:sql|batch', {
      db: this.path,
      statements,
    });
    return answered.map(([rowsAffected, lastInsertId]) => ({ lastInsertId, rowsAffected }));
  }

  /** Closes the database named `db`, or every loaded database when `db` is absent. */
  close(db?: string): Promise<boolean> {
    return invoke<boolean>('plugin:sql|close', { db });
  }
}
