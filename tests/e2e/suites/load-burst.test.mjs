// 1,000 commands posted from the page without waiting for any answer: every one is answered
// exactly once, and the note database's execute/select commands answer in the order they were
// sent (each select sees exactly the inserts sent before it).
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { VellixApp } from '../harness/vellix-app.mjs';

let app;
before(async () => {
  app = await VellixApp.launch();
});
after(async () => app?.close({ remove: true }));

/** Posts `count` commands at once through the raw post function, with callbacks that stay
 * registered so that a second answer to the same command would be seen and counted. */
async function burst(count) {
  return app.browser.executeAsync((count, done) => {
    const { transformCallback } = window.__VELLIX__;
    const db = 'sqlite:notes.db';
    const calls = [];
    const answered = []; // send index of each answer, in arrival order
    let settled = 0;
    const marker = `load-${Date.now()}`;

    const send = (index, cmd, args, kind) => {
      const call = { kind, cmd, ok: 0, failed: 0, value: undefined };
      calls.push(call);
      const onAnswer = (ok) => (value) => {
        if (ok) call.ok += 1;
        else call.failed += 1;
        call.value = value;
        answered.push(index);
        if (call.ok + call.failed === 1) settled += 1;
      };
      window.__vellixPost({
        cmd,
        callback: transformCallback(onAnswer(true), false),
        error: transformCallback(onAnswer(false), false),
        ...args,
      });
    };

    for (let i = 0; i < count; i++) {
      switch (i % 5) {
        case 0:
        case 1:
          send(
            i,
            'plugin:sql|execute',
            {
              db,
              query: 'INSERT INTO notes (content, collection_id) VALUES ($1, 1)',
              values: [`${marker} ${i}`],
            },
            'execute',
          );
          break;
        case 2:
          send(
            i,
            'plugin:sql|select',
            {
              db,
              query: 'SELECT count(*) AS n FROM notes WHERE content LIKE $1',
              values: [`${marker} %`],
            },
            'select',
          );
          break;
        case 3:
          send(
            i,
            'plugin:store|set',
            { path: '.settings.dat', key: 'loadCounter', value: i },
            'store',
          );
          break;
        default:
          send(i, 'core', { __module: 'App', message: { cmd: 'getAppVersion' } }, 'core');
      }
    }
    // Waits until every command has settled, then a little longer for any second answer.
    const started = Date.now();
    const poll = setInterval(() => {
      if (settled < count && Date.now() - started < 60000) return;
      clearInterval(poll);
      setTimeout(() => done({ calls, answered }), 500);
    }, 50);
  }, count);
}

test('1,000 commands sent without waiting are each answered exactly once, SQL in order', async () => {
  const { calls, answered } = await burst(1000);
  assert.equal(calls.length, 1000);

  const notOnce = calls
    .map((c, i) => [i, c.kind, c.ok, c.failed])
    .filter(([, , ok, failed]) => ok + failed !== 1);
  assert.deepEqual(notOnce, [], 'commands answered other than exactly once');
  assert.equal(answered.length, 1000);
  const refused = calls.filter((c) => c.failed > 0).map((c) => [c.kind, c.value]);
  assert.deepEqual(refused, [], 'no command is refused');

  // execute and select answer in the order they were sent.
  const sqlOrder = answered.filter(
    (i) => calls[i].kind === 'execute' || calls[i].kind === 'select',
  );
  assert.deepEqual(
    sqlOrder,
    [...sqlOrder].sort((a, b) => a - b),
  );
  assert.equal(sqlOrder.length, 600);

  // Each select counts exactly the inserts sent before it; every insert got its own row id.
  calls.forEach((call, i) => {
    if (call.kind !== 'select') return;
    const insertsBefore = calls.slice(0, i).filter((c) => c.kind === 'execute').length;
    assert.deepEqual(call.value, [{ n: insertsBefore }], `select #${i}`);
  });
  const ids = calls.filter((c) => c.kind === 'execute').map((c) => c.value[1]);
  assert.equal(new Set(ids).size, 400);
  assert.deepEqual(calls.find((c) => c.kind === 'core').value, '0.1.0');

  // What was answered is stored: the rows in notes.db and the last value of the store.
  assert.equal(app.sql("SELECT count(*) AS n FROM notes WHERE content LIKE 'load-%'")[0].n, 400);
  assert.deepEqual(
    await app.invoke('plugin:store|get', { path: '.settings.dat', key: 'loadCounter' }),
    { ok: 998 },
  );
});
