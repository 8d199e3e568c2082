// A stand-in for the note database in unit tests: records each statement with its values, in the
// order sent, and answers through a replaceable responder.
import type { JsonValue } from '../../bridge/wire';
import type { BatchStatement, BatchValue, QueryResult } from '../../storage/sql-database';

export type SentValue = JsonValue | BatchValue;

export interface SentStatement {
  /** A batch's statements are recorded one by one, each of kind "batch". */
  kind: 'execute' | 'select' | 'batch';
  query: string;
  values: SentValue[];
}

export type Responder = (statement: SentStatement) => unknown;

/** Answers an execute (and each statement of a batch) with one affected row and the next id, and a select with no rows. */
function defaultResponder(): Responder {
  let lastId = 100;
  return ({ kind }) => (kind === 'select' ? [] : { rowsAffected: 1, lastInsertId: ++lastId });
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

  execute(query: string, values: JsonValue[] = []): Promise<QueryResult> {
    return this.#answer({ kind: 'execute', query, values });
  }

  select<T>(query: string, values: JsonValue[] = []): Promise<T> {
    return this.#answer({ kind: 'select', query, values });
  }

  /** Answers each statement in turn; the first that fails fails the batch. */
  async batch(statements: readonly BatchStatement[]): Promise<QueryResult[]> {
    const results: QueryResult[] = [];
    for (const { query, values } of statements) {
      results.push(await this.#answer<QueryResult>({ kind: 'batch', query, values }));
    }
    return results;
  }

  async #answer<T>(statement: SentStatement): Promise<T> {
    this.sent.push(statement);
    return (await this.respond(statement)) as T;
  }
}
