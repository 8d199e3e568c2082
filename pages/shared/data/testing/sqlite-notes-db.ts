// A note database for unit tests that need stored rows: SQLite itself (compiled to WebAssembly)
// with the program's own migrations applied, answering execute, select and batch the way the
// host's SQL service does. Values are bound as the service binds them (null as NULL, a text as
// text, anything else as its JSON text), failures are answered as the service's error texts,
// and a batch runs in one transaction with its insert id references resolved.
import type { Database, SqlValue, Statement } from 'sql.js';
import { beforeEach } from 'vitest';
// The build for Node: it reads its WebAssembly from its own folder (the browser build, which the
// tests' resolve conditions would pick, fetches it over HTTP).
import initSqlJs from 'sql.js/dist/sql-wasm.js';
import type { JsonValue } from '../../bridge/wire';
import type {
  BatchStatement,
  BatchValue,
  QueryResult,
  Row,
  UndoStep,
} from '../../storage/sql-database';
import initial from '../../../../storage/migrations/0001_initial.sql?raw';
import lookupIndexes from '../../../../storage/migrations/0002_lookup_indexes.sql?raw';
import viewOrderIndexes from '../../../../storage/migrations/0003_view_order_indexes.sql?raw';

const SQL = await initSqlJs();

function bound(value: JsonValue): SqlValue {
  if (value === null || typeof value === 'string') return value;
  return JSON.stringify(value);
}

/** The parameters $1 … $n of a statement, bound to the values in order. */
function parameters(values: readonly JsonValue[]): Record<string, SqlValue> {
  return Object.fromEntries(values.map((value, i) => [`$${i + 1}`, bound(value)]));
}

function failure(error: unknown): string {
  return `error returned from database: ${error instanceof Error ? error.message : String(error)}`;
}

export class SqliteNotesDb {
  readonly path = 'sqlite:notes.db';
  #db: Database = SqliteNotesDb.#fresh();
  /** How many commands were sent, of each kind. */
  commands = { execute: 0, select: 0, batch: 0 };
  /** The undo step of each command sent with one, in the order sent. */
  steps: UndoStep[] = [];

  static #fresh(): Database {
    const db = new SQL.Database();
    db.run('PRAGMA foreign_keys = ON');
    // The search index's migration is left out: this SQLite build has no FTS5. Search is tested
    // in the real program (tests/e2e) and the host's own suite.
    for (const migration of [initial, lookupIndexes, viewOrderIndexes]) db.exec(migration);
    return db;
  }

  /** Starts again from a database that holds only the seed collection. */
  reset(): void {
    this.#db.close();
    this.#db = SqliteNotesDb.#fresh();
    this.commands = { execute: 0, select: 0, batch: 0 };
    this.steps = [];
  }

  /** Rows of a query of the test's own, sent past the counted commands. */
  rows<T = Row>(query: string, values: JsonValue[] = []): T[] {
    return this.#run(query, values).rows as T[];
  }

  /** Runs SQL of the test's own (several statements allowed), past the counted commands. */
  run(sql: string): void {
    this.#db.exec(sql);
  }

  async execute(query: string, values: JsonValue[] = [], step?: UndoStep): Promise<QueryResult> {
    this.commands.execute++;
    if (step) this.steps.push(step);
    await Promise.resolve();
    try {
      return this.#run(query, values).result;
    } catch (error) {
      throw failure(error);
    }
  }

  async select<T>(query: string, values: JsonValue[] = [], step?: UndoStep): Promise<T> {
    this.commands.select++;
    if (step) this.steps.push(step);
    await Promise.resolve();
    try {
      return this.#run(query, values).rows as T;
    } catch (error) {
      throw failure(error);
    }
  }

  async batch(statements: readonly BatchStatement[], step?: UndoStep): Promise<QueryResult[]> {
    this.commands.batch++;
    if (step) this.steps.push(step);
    await Promise.resolve();
    const results: QueryResult[] = [];
    this.#db.run('BEGIN IMMEDIATE');
    try {
      for (const statement of statements) {
        const values = statement.values.map((value) => this.#resolve(value, results));
        results.push(this.#run(statement.query, values).result);
      }
      this.#db.run('COMMIT');
      return results;
    } catch (error) {
      this.#db.run('ROLLBACK');
      throw typeof error === 'string' ? error : failure(error);
    }
  }

  #resolve(value: BatchValue, results: readonly QueryResult[]): JsonValue {
    if (value === null || typeof value !== 'object' || Array.isArray(value)) return value;
    const earlier = results[value.insertIdOf];
    if (!earlier) throw `a reference to statement ${value.insertIdOf}, which has not run`;
    return earlier.lastInsertId;
  }

  #run(query: string, values: readonly JsonValue[]): { result: QueryResult; rows: Row[] } {
    const rows: Row[] = [];
    let rowsAffected = 0;
    for (const statement of this.#db.iterateStatements(query)) {
      const before = this.#number('SELECT total_changes()');
      this.#step(statement, values, rows);
      if (this.#number('SELECT total_changes()') !== before) {
        rowsAffected += this.#db.getRowsModified();
      }
    }
    return {
      result: { rowsAffected, lastInsertId: this.#number('SELECT last_insert_rowid()') },
      rows,
    };
  }

  #step(statement: Statement, values: readonly JsonValue[], rows: Row[]): void {
    try {
      statement.bind(parameters(values));
      while (statement.step()) rows.push(statement.getAsObject() as Row);
    } finally {
      statement.free();
    }
  }

  #number(query: string): number {
    return Number(this.#db.exec(query)[0]?.values[0]?.[0] ?? 0);
  }
}

/**
 * The test file's database: `mocked` is the `notesDb` its `vi.mock` of `notes-db` made from this
 * class. Before each test it starts afresh with the seed collection and the rows `seed` inserts.
 */
export function useSqliteNotesDb(mocked: unknown, seed: string): SqliteNotesDb {
  const db = mocked as SqliteNotesDb;
  beforeEach(() => {
    db.reset();
    db.run(seed);
  });
  return db;
}
