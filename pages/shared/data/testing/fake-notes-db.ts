// A stand-in for the note database in unit tests: records each statement with its values, in the
// order sent, and answers through a replaceable responder.
import type { JsonValue } from '../../bridge/wire';
import type { QueryResult } from '../../storage/sql-database';
import { STATEMENT_SEPARATOR } from '../statement-batches';

export interface SentStatement {
  kind: 'execute' | 'select';
  query: string;
  values: JsonValue[];
}

export type Responder = (statement: SentStatement) => unknown;

/** The times the fake gives stored notes: one second later for each note it stamps. */
export function fakeStampTime(second: number): string {
  return `2030-01-01 00:00:${String(second).padStart(2, '0')}`;
}

/**
 * Answers an execute with one affected row per statement and the next id; a select of inserts
 * "RETURNING id" with the next id for each insert; a statement "RETURNING id, created_at,
 * updated_at" with that row (an insert's id is the next one, an update's the value bound last)
 * stamped one second later each time; and any other select with no rows.
 */
function defaultResponder(): Responder {
  let lastId = 100;
  let stamps = 0;
  return ({ kind, query, values }) => {
    const statements = query.split(STATEMENT_SEPARATOR).length;
    if (kind === 'execute') {
      lastId += statements;
      return { rowsAffected: statements, lastInsertId: lastId };
    }
    if (query.endsWith(' RETURNING id, created_at, updated_at')) {
      const id = query.startsWith('INSERT') ? ++lastId : values.at(-1);
      const time = fakeStampTime(++stamps);
      return [{ id, created_at: time, updated_at: time }];
    }
    if (!query.endsWith(' RETURNING id')) return [];
    return Array.from({ length: statements }, () => ({ id: ++lastId }));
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
  statements(): [string, JsonValue[]][] {
    return this.sent.map(({ query, values }) => [query, values]);
  }

  execute(query: string, values: JsonValue[] = []): Promise<QueryResult> {
    return this.#answer({ kind: 'execute', query, values });
  }

  select<T>(query: string, values: JsonValue[] = []): Promise<T> {
    return this.#answer({ kind: 'select', query, values });
  }

  async #answer<T>(statement: SentStatement): Promise<T> {
    this.sent.push(statement);
    return (await this.respond(statement)) as T;
  }
}
