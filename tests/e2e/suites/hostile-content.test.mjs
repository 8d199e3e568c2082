// Script-injection payloads (hostile-payloads.json) put into notes by importing, pasting and
// typing: none of them may run. Each payload, if it ran, would post the marker
// "vellix-hit-<index>" to the top window; the page records every such marker it receives.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import {
  hook,
  launch,
  noteTexts,
  openCollection,
  selectorTexts,
  view,
  waitFor,
  waitForRows,
} from './collection-helpers.mjs';

const corpus = JSON.parse(
  readFileSync(new URL('./hostile-payloads.json', import.meta.url), 'utf8'),
);

/** The payload templates with their side effect filled in. */
const payloads = corpus.payloads.map(([name, template], index) => {
  const hit = `top.postMessage('vellix-hit-${index}','*')`;
  const entities = (text, hex) =>
    [...text]
      .map((c) => (hex ? `&#x${c.charCodeAt(0).toString(16)};` : `&#${c.charCodeAt(0)};`))
      .join('');
  const base64 = (text) => Buffer.from(text).toString('base64');
  const html = template
    .replaceAll('HIT_ENT', entities(`javascript:${hit}`, false))
    .replaceAll('HIT_HEXENT', entities(`javascript:${hit}`, true))
    .replaceAll('HIT_PCT', encodeURIComponent(hit))
    .replaceAll('HIT_B64DOC', base64(`<script>${hit}</script>`))
    .replaceAll(
      'HIT_B64SVG',
      base64(`<svg xmlns="http://www.w3.org/2000/svg" id="x"><script>${hit}</script></svg>`),
    )
    .replaceAll(
      'HIT_JSHEX',
      [...hit].map((c) => `\\x${c.charCodeAt(0).toString(16).padStart(2, '0')}`).join(''),
    )
    .replaceAll('HIT', hit)
    .replaceAll('vellix-hit-ID', `vellix-hit-${index}`);
  return { name, html };
});

const apps = [];
let app;
before(async () => {
  assert.ok(payloads.length >= 50, 'the corpus holds at least 50 payloads');
  app = await launch(apps);
  await app.browser.execute(() => {
    window.__hostileHits = [];
    window.addEventListener('message', (event) => {
      if (typeof event.data === 'string' && event.data.startsWith('vellix-hit-'))
        window.__hostileHits.push(event.data);
    });
  });
});
after(async () => {
  for (const each of apps.splice(0)) await each.close({ remove: true });
});

/**
 * What would show that a payload ran or could still run: markers received, elements and
 * attributes that carry script in the notes, and whether the page is still the one we started.
 * Links to script URLs are clicked, so that a sanitiser that let one through is caught running.
 */
async function damage() {
  await app.browser.executeAsync((done) =>
    requestAnimationFrame(() => requestAnimationFrame(() => done())),
  );
  await sleep(700); // loads, errors and timers of anything that got in
  return app.browser.execute(() => {
    const notes = [...document.querySelectorAll('.noteContent, .appendInput, .label')];
    const inside = (selector) => notes.flatMap((n) => [...n.querySelectorAll(selector)]);
    // Script URLs, and data: URLs of anything but plain images (an HTML or SVG document runs).
    const scriptUrl = /^\s*(javascript|vbscript):|^\s*data:(?!image\/(gif|png|jpeg|webp)[;,])/i;
    const linked = inside(
      '[href], [src], [action], [formaction], [data], [poster], [background]',
    ).filter((el) => [...el.attributes].some((a) => scriptUrl.test(a.value)));
    for (const el of linked) if (typeof el.click === 'function') el.click();
    const handlers = inside('*').filter((el) =>
      [...el.attributes].some((a) => /^on/i.test(a.name)),
    );
    return {
      hits: window.__hostileHits ?? 'the page was replaced',
      handlers: handlers.map((el) => el.outerHTML.slice(0, 80)),
      active: inside(
        'script, iframe, object, embed, frame, frameset, base, meta, link, style, form',
      ).map((el) => el.tagName),
      scriptUrls: linked.map((el) => el.outerHTML.slice(0, 80)),
      origin: location.origin,
    };
  });
}

const SAFE = { hits: [], handlers: [], active: [], scriptUrls: [], origin: 'vellix://localhost' };

const MODES = { append: [1, 'Append'], freeEdit: [2, 'Free-Edit'], readOnly: [3, 'Read-Only'] };

/** Opens `collection` afresh in the edit mode `mode` (a key of MODES) showing `count` notes. */
async function openIn(collection, mode, count) {
  const [editModeId, name] = MODES[mode];
  await hook(app, 'settings', 'setCollectionView', view({ ...collection, editModeId }));
  await app.browser.execute(() => window.__vellixTestHooks.state.navigate('/'));
  await sleep(200);
  await openCollection(app, collection, count);
  await waitFor(app, async () => (await selectorTexts(app)).mode === name, name);
}

/** Pastes `html` (as a clipboard holding HTML and a plain-text fallback) where the focus is. */
function paste(html) {
  return app.browser.execute((html) => {
    const data = new DataTransfer();
    data.setData('text/html', html);
    data.setData('text/plain', 'plain fallback');
    document.activeElement.dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }),
    );
  }, html);
}

/** Whether stored markup holds a script element, a handler attribute or a script URL inside a
 * tag (escaped text such as "&lt;img onerror=…&gt;" is only text). */
const hasScript = (markup) =>
  /<(script|iframe|object|embed)\b|<[^>]*\son\w+\s*=|<[^>]*=\s*["']?\s*javascript:/i.test(markup);

test('imported notes, names and positionals carrying script run nothing, in reading and Free-Edit', async () => {
  const version = await hook(app, 'data', 'getAllCollections').then(() =>
    app.browser.executeAsync((done) =>
      window.__VELLIX__
        .invoke('core', { __module: 'App', message: { cmd: 'getAppVersion' } })
        .then(done),
    ),
  );
  const record = {
    version,
    collection: { id: 7, name: payloads[5].html, created_at: '2024-01-01 00:00:00' },
    notes: payloads.map((p, i) => ({
      id: i + 1,
      content: p.html,
      created_at: '2024-01-01 00:00:00',
      updated_at: '2024-01-01 00:00:00',
      collection_id: 7,
    })),
    positionals: [{ id: 1, name: payloads[14].html, created_at: '2024-01-01 00:00:00' }],
    positionedNotes: payloads.map((_, i) => ({
      positional_id: 1,
      note_id: i + 1,
      position: i,
      indents: i % 3,
    })),
  };
  const imported = await hook(app, 'data', 'importCollection', record);
  // Stored as imported: the import keeps content byte for byte; only showing it sanitises.
  const stored = app.sql(
    `SELECT content FROM notes WHERE collection_id = ${imported.id} ORDER BY id`,
  );
  assert.deepEqual(
    stored.map((r) => r.content),
    payloads.map((p) => p.html),
  );

  const collection = { id: imported.id, name: imported.name };
  for (const mode of ['append', 'readOnly', 'freeEdit']) {
    await openIn(collection, mode, payloads.length);
    assert.deepEqual(await damage(), SAFE, mode);
  }
  // Moving through the editable notes (each one stored as it is left) still runs nothing.
  await app.browser.execute(() => document.querySelector('.noteHolder .noteContent').focus());
  for (let i = 0; i < 10; i++) await app.browser.keys(['ArrowDown']);
  assert.deepEqual(await damage(), SAFE);

  // The home page lists the hostile collection name as text.
  await app.browser.execute(() => window.__vellixTestHooks.state.navigate('/'));
  await waitFor(
    app,
    () => app.browser.execute((name) => document.body.textContent.includes(name), imported.name),
    'the name as text',
  );
  assert.deepEqual((await damage()).hits, []);
});

test('pasted markup is sanitised on the way in and runs nothing when shown', async () => {
  const collection = { id: 1, name: 'Vellix' };
  await openIn(collection, 'append', 0);
  for (const [index, { html }] of payloads.entries()) {
    await app.browser.execute(() => document.querySelector('.appendInput').focus());
    // Visible text first: a payload the sanitiser removes whole would leave nothing to append.
    await paste(`[${index}] ${html}`);
    await app.browser.keys(['Enter']);
    await waitFor(
      app,
      async () => (await noteTexts(app)).length === index + 1,
      `pasted note ${index + 1}`,
    );
  }
  assert.deepEqual(await damage(), SAFE);
  const stored = () =>
    app.sql('SELECT content FROM notes WHERE collection_id = 1 ORDER BY id').map((r) => r.content);
  assert.equal(stored().length, payloads.length);
  assert.deepEqual(
    stored().filter(hasScript),
    [],
    'what a paste into the append entry stores holds no script',
  );

  // Pasted into a note being edited, then stored when the note is left.
  await openIn(collection, 'freeEdit', payloads.length);
  // Focused from the page: a pasted style may cover the window and take the clicks.
  await app.browser.execute(() => document.querySelector('.noteHolder .noteContent').focus());
  for (const { html } of payloads) await paste(html);
  await app.browser.keys(['ArrowDown']);
  await waitForRows(
    app,
    'SELECT content FROM notes WHERE collection_id = 1 ORDER BY id LIMIT 1',
    (rows) => rows[0]?.content.length > 200,
    'the pasted note',
  );
  assert.deepEqual(await damage(), SAFE);
  assert.deepEqual(
    stored().filter(hasScript),
    [],
    'what a paste into a note stores holds no script',
  );
  await openIn(collection, 'readOnly', payloads.length);
  assert.deepEqual(await damage(), SAFE);
});

test('typed markup stays text: stored escaped and shown exactly as typed', async () => {
  const imported = await hook(app, 'data', 'insertCollection', 'Typed');
  const collection = { id: imported.lastInsertId, name: 'Typed' };
  await openIn(collection, 'append', 0);
  const typed = payloads.map((p) => p.html.replaceAll('\n', ' '));
  const input = await app.browser.$('.appendInput');
  for (const [index, text] of typed.entries()) {
    await input.addValue(text);
    await app.browser.keys(['Enter']);
    await waitFor(
      app,
      async () => (await noteTexts(app)).length === index + 1,
      `typed note ${index + 1}`,
    );
  }
  const shown = async () => (await noteTexts(app)).map((t) => t.replaceAll('\u00a0', ' '));
  assert.deepEqual(await shown(), typed);
  assert.deepEqual(await damage(), SAFE);
  await openIn(collection, 'readOnly', typed.length);
  assert.deepEqual(await shown(), typed);
  assert.deepEqual(await damage(), SAFE);
});
