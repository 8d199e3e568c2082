// The command bridge seen from a real page: answers, refusals, large answers, events, reloads.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { xdotool } from '../harness/xdotool.mjs';
import { setTimeout as sleep } from 'node:timers/promises';
import { VellixApp } from '../harness/vellix-app.mjs';

let app;
before(async () => {
  app = await VellixApp.launch();
});
after(async () => app?.close({ remove: true }));

test('a core command round trip answers the version', async () => {
  assert.deepEqual(await app.core('App', { cmd: 'getAppVersion' }), { ok: '0.1.0' });
  assert.deepEqual(await app.core('App', { cmd: 'getAppName' }), { ok: 'Vellix' });
});

test('refused and unknown commands answer their texts', async () => {
  const cases = [
    [['greet', {}], 'not implemented'],
    [['plugin:nothere|x', {}], 'plugin nothere not found'],
    [['plugin:sql', {}], 'command  not found'],
    [
      ['core', { __module: 'Http', message: { cmd: 'request' } }],
      'The `Http` module is not enabled. You must enable one of its APIs in the allowlist.',
    ],
    [
      ['core', { __module: 'Event', message: { cmd: 'emit', event: 'no spaces allowed' } }],
      'Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.',
    ],
  ];
  for (const [[cmd, args], text] of cases) {
    assert.deepEqual(await app.invoke(cmd, args), { rejected: text }, cmd);
  }
});

test('a message without callbacks is not executed and only logs a JSON error', async () => {
  const logged = await app.browser.executeAsync((done) => {
    const errors = [];
    const original = console.error;
    console.error = (...args) => errors.push(args.join(' '));
    window.__vellixPost({
      cmd: 'plugin:store|set',
      path: '.settings.dat',
      key: 'x',
      value: 1,
      error: 5,
    });
    setTimeout(() => {
      console.error = original;
      done(errors);
    }, 500);
  });
  assert.deepEqual(logged, ['JSON error: missing field `callback`']);
  assert.deepEqual(await app.invoke('plugin:store|has', { path: '.settings.dat', key: 'x' }), {
    ok: false,
  });
});

test('a load notice whose url is not a text leaves the program running and answering', async () => {
  for (const url of ['null', '5', '-1', '1e308', 'true', '{"a":1}', '[1]']) {
    await app.browser.execute((text) => {
      window.webkit.messageHandlers.vellix.postMessage(text);
    }, `{"cmd":"__initialized","callback":0,"error":0,"url":${url}}`);
  }
  assert.deepEqual(await app.core('App', { cmd: 'getAppVersion' }), { ok: '0.1.0' });
});

test('a large answer arrives equal to what the host produced', async () => {
  const result = await app.browser.executeAsync(async (done) => {
    const value = [];
    for (let i = 0; i < 300; i++)
      value.push({ id: i, text: `it's "quoted" \\ back\\slashed ${'é'.repeat(i % 7)}` });
    const invoke = window.__VELLIX__.invoke;
    await invoke('plugin:store|set', { path: '.settings.dat', key: 'big', value });
    const back = await invoke('plugin:store|get', { path: '.settings.dat', key: 'big' });
    done({
      equal: JSON.stringify(back) === JSON.stringify(value),
      size: JSON.stringify(value).length,
    });
  });
  assert.ok(result.size > 10240);
  assert.equal(result.equal, true);
});

test('a key "__proto__" in an answer stays a key of its object', async () => {
  const back = await app.browser.executeAsync(async (done) => {
    const invoke = window.__VELLIX__.invoke;
    // Made by the JSON parser: in an object literal the key would set the prototype instead.
    const value = JSON.parse('{"__proto__":{"admin":true},"name":"it\'s mine"}');
    await invoke('plugin:store|set', { path: '.settings.dat', key: 'proto', value });
    const read = await invoke('plugin:store|get', { path: '.settings.dat', key: 'proto' });
    done({
      keys: Object.keys(read),
      admin: read.admin ?? null,
      prototypeIsObject: Object.getPrototypeOf(read) === Object.prototype,
      own: JSON.stringify(Object.getOwnPropertyDescriptor(read, '__proto__')?.value ?? null),
    });
  });
  assert.deepEqual(back, {
    keys: ['__proto__', 'name'],
    admin: null,
    prototypeIsObject: true,
    own: '{"admin":true}',
  });
});

test('events reach page listeners, last registered first', async () => {
  const heard = await app.browser.executeAsync(async (done) => {
    const { invoke, listen: listenTo } = window.__VELLIX__;
    const heard = [];
    const listen = (tag) =>
      listenTo('e2e:ping', null, (r) => heard.push([tag, r.payload, r.event]));
    await listen('first');
    await listen('second');
    await invoke('core', {
      __module: 'Event',
      message: { cmd: 'emit', event: 'e2e:ping', payload: { n: 1 } },
    });
    setTimeout(() => done(heard), 300);
  });
  assert.deepEqual(heard, [
    ['second', { n: 1 }, 'e2e:ping'],
    ['first', { n: 1 }, 'e2e:ping'],
  ]);
});

test('a reload while a command is pending leaves only the console warning', async () => {
  // An open dialog keeps its command pending until the dialog closes.
  await app.browser.execute(() => {
    window.__VELLIX__.invoke('core', {
      __module: 'Dialog',
      message: { cmd: 'openDialog', options: { title: 'Pending' } },
    });
  });
  await sleep(800);
  await app.browser.refresh();
  await app.waitForPage();
  await app.browser.execute(() => {
    window.__seen = { warnings: [], errors: [] };
    const warn = console.warn;
    console.warn = (...a) => {
      window.__seen.warnings.push(a.join(' '));
      warn(...a);
    };
    window.addEventListener('error', (e) => window.__seen.errors.push(String(e.message)));
    window.addEventListener('unhandledrejection', (e) =>
      window.__seen.errors.push(String(e.reason)),
    );
  });
  await xdotool(
    'search',
    '--sync',
    '--name',
    '^Pending$',
    'windowfocus',
    '--sync',
    'key',
    'Escape',
  );
  await app.browser.waitUntil(
    async () => (await app.browser.execute(() => window.__seen.warnings.length)) > 0,
    {
      timeout: 10000,
    },
  );
  const seen = await app.browser.execute(() => window.__seen);
  assert.equal(seen.errors.length, 0);
  assert.match(seen.warnings[0], /callback \d+ was not found/);
});
