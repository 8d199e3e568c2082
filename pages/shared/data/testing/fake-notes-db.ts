// A stand-in for the note database in unit tests: records each statement with its values, in the
// order sent, and answers through a replaceable responder.
import type { JsonValue } from '../../bridge/wire';
import type { BatchStatement, BatchValue, QueryResult, UndoStep } from '../../storage/sql-database';

export type SentValue = JsonValue | BatchValue;

export interface SentStatement {
  /** A batch's statements are recorded one by one, each of kind "batch". */
  kind: 'execute' | 'select' | 'batch';
  query: string;
  values: SentValue[];
  /** The step of the undo history the statement was sent with. */
  step?: UndoStep;
}

export type Responder = (statement: SentStatement) => unknown;

/** The times the fake gives stored notes: one second later for each note it stamps. */
export function fakeStampTime(second: number): string {
  return `2030-01-01 00:00:${String(second).padStart(2, '0')}`;
}

/**
 * Answers an execute (and each statement of a batch) with one affected row and the next id; a
 * statement "RETURNING id, created_at, updated_at" with that row (an insert's id is the next one,
 * an update's the value bound last) stamped one second later each time, as is a read of a note's
 * id and times; an insert "RETURNING id" with the next id; and any other select with no rows.
 */
function defaultResponder(): Responder {
  let lastId = 100;
  let stamps = 0;
  return ({ kind, query, values }) => {
    if (kind !== 'select') return { rowsAffected: 1, lastInsertId: ++lastId };
    const readsStamp = query.startsWith('SELECT id, created_at, updated_at FROM notes WHERE id');
    if (readsStamp || query.endsWith(' RETURNING id, created_at, updated_at')) {
      const id = query.startsWith('INSERT') ? ++lastId : values.at(-1);
      const time = fakeStampTime(++stamps);
      return [{ id, created_at: time, updated_at: time }];
    }
    return query.endsWith(' RETURNING id') ? [{ id: ++lastId }] : [];
  };
}

export class FakeNotesDb {
  readonly path = 'sqlite:notes.db';
  sent: SentStatement[] = [];
  respond: Responder = defaultResponder();

  reset(): void {
    this.sent = [];
    this.respond = defaultResponder();
  }

  /** The statements sent so far as [query, values] pairs. */
  statements(): [string, SentValue[]][] {
    return this.sent.map(({ query, values }) => [query, values]);
  }

  execute(query: string, values: JsonValue[] = [], step?: UndoStep): Promise<QueryResult> {
    return this.#answer({ kind: 'execute', query, values, ...(step ? { step } : {}) });
  }

  select<T>(query: string, values: JsonValue[] = [], step?: UndoStep): Promise<T> {
    return this.#answer({ kind: 'select', query, values, ...(step ? { step } : {}) });
  }

  /** Answers each statement in turn; the first that fails fails the batch. */
  async batch(statements: readonly BatchStatement[], step?: UndoStep): Promise<QueryResult[]> {
    const results: QueryResult[] = [];
    for (const { query, values } of statements) {
      const sent: SentStatement = { kind: 'batch', query, values, ...(step ? { step } : {}) };
      results.push(await this.#answer<QueryResult>(sent));
    }
    return results;
  }

  async #answer<T>(statement: SentStatement): Promise<T> {
    this.sent.push(statement);
    return (await this.respond(statement)) as T;
  }
}
