import { describe, expect, it } from 'vitest';
import { useFakeHost, withoutIds } from '../testing/fake-host';
import { insertIdOf, SqlDatabase } from './sql-database';

const host = useFakeHost();

const insert = 'INSERT INTO notes (content, collection_id) VALUES ($1, $2)';

describe('SqlDatabase commands on the wire', () => {
  const db = SqlDatabase.get('sqlite:notes.db');
  it.each([
    [
      'load',
      () => SqlDatabase.load('sqlite:notes.db'),
      { cmd: 'plugin:sql|load', db: 'sqlite:notes.db' },
    ],
    [
      'execute',
      () => db.execute(insert, ['<p>hi</p>', 1]),
      { cmd: 'plugin:sql|execute', db: 'sqlite:notes.db', query: insert, values: ['<p>hi</p>', 1] },
    ],
    [
      'execute without values',
      () => db.execute('DELETE FROM notes'),
      { cmd: 'plugin:sql|execute', db: 'sqlite:notes.db', query: 'DELETE FROM notes', values: [] },
    ],
    [
      'select without values',
      () => db.select('SELECT * FROM collections'),
      {
        cmd: 'plugin:sql|select',
        db: 'sqlite:notes.db',
        query: 'SELECT * FROM collections',
        values: [],
      },
    ],
    [
      'batch, with an insert id reference',
      () =>
        db.batch([
          { query: insert, values: ['a', 1] },
          { query: insert, values: ['b', insertIdOf(0)] },
        ]),
      {
        cmd: 'plugin:sql|batch',
        db: 'sqlite:notes.db',
        statements: [
          { query: insert, values: ['a', 1] },
          { query: insert, values: ['b', { insertIdOf: 0 }] },
        ],
      },
    ],
    [
      'close one database',
      () => db.close('sqlite:other.db'),
      { cmd: 'plugin:sql|close', db: 'sqlite:other.db' },
    ],
    ['close every database', () => db.close(), { cmd: 'plugin:sql|close' }],
  ])('%s', (_name, call, expected) => {
    void call();
    expect(withoutIds(host.last())).toEqual(expected);
  });

  it('get sends nothing', () => {
    expect(SqlDatabase.get('sqlite:notes.db').path).toBe('sqlite:notes.db');
    expect(host.sent).toEqual([]);
  });
});

describe('SqlDatabase answers', () => {
  it('load takes its path from the answer', async () => {
    const loaded = SqlDatabase.load('sqlite:notes.db');
    host.succeed(host.last(), 'sqlite:answered.db');
    await expect(loaded).resolves.toEqual(new SqlDatabase('sqlite:answered.db'));
  });

  it('execute reads [rows affected, last insert id]', async () => {
    const result = SqlDatabase.get('sqlite:notes.db').execute(insert, ['x', 1]);
    host.succeed(host.last(), [1, 42]);
    await expect(result).resolves.toEqual({ rowsAffected: 1, lastInsertId: 42 });
  });

  it('select resolves the rows unchanged', async () => {
    const rows = [{ id: 1, name: 'First', last_open: null, 'COUNT(*)': 3 }];
    const result = SqlDatabase.get('sqlite:notes.db').select('SELECT 1');
    host.succeed(host.last(), rows);
    await expect(result).resolves.toEqual(rows);
  });

  it('batch reads one [rows affected, last insert id] per statement', async () => {
    const result = SqlDatabase.get('sqlite:notes.db').batch([
      { query: insert, values: ['x', 1] },
      { query: 'DELETE FROM notes', values: [] },
    ]);
    host.succeed(host.last(), [
      [1, 42],
      [3, 42],
    ]);
    await expect(result).resolves.toEqual([
      { rowsAffected: 1, lastInsertId: 42 },
      { rowsAffected: 3, lastInsertId: 42 },
    ]);
  });

  it('rejects with the host error text', async () => {
    const result = SqlDatabase.get('sqlite:never.db').execute('DELETE FROM notes');
    host.fail(host.last(), 'database sqlite:never.db not loaded');
    await expect(result).rejects.toBe('database sqlite:never.db not loaded');
  });
});
