// The program starts, shows its one frameless window with the home page, and ends with status 0
// when the window closes.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { childProcesses } from '../harness/processes.mjs';
import { VellixApp } from '../harness/vellix-app.mjs';

let app;
before(async () => {
  app = await VellixApp.launch();
});
after(async () => app?.close({ remove: true }));

test('the window is 800 × 600, undecorated and shows the home page on the own origin', async () => {
  const page = await app.browser.execute(() => ({
    origin: location.origin,
    path: location.pathname,
    width: window.innerWidth,
    height: window.innerHeight,
    page: document.querySelector('[data-page]')?.getAttribute('data-page'),
    metadata: window.__VELLIX_METADATA__,
  }));
  assert.equal(page.origin, 'vellix://localhost');
  assert.equal(page.path, '/');
  assert.equal(page.page, 'home');
  assert.deepEqual([page.width, page.height], [800, 600]);
  assert.deepEqual(page.metadata, {
    __windows: [{ label: 'main' }],
    __currentWindow: { label: 'main' },
  });

  const x = app.xWindow();
  assert.equal(x.mapState, 'IsViewable');
  // No system title bar: the X window is the content area (plus, at most, the frame's own
  // resize border), never a title bar's height taller.
  assert.ok(x.height - 600 < 20, `window height ${x.height} includes a title bar`);
});

/** The names of the threads of the program's web processes (its children that WebKit started). */
function webProcessThreads(programPid) {
  const names = [];
  for (const pid of childProcesses(programPid)) {
    try {
      if (readFileSync(`/proc/${pid}/comm`, 'utf8').trim() !== 'WebKitWebProces') continue;
      for (const task of readdirSync(`/proc/${pid}/task`))
        names.push(readFileSync(`/proc/${pid}/task/${task}/comm`, 'utf8').trim());
    } catch {
      // the process ended meanwhile
    }
  }
  return names;
}

const hasRenderNode =
  existsSync('/dev/dri') && readdirSync('/dev/dri').some((node) => node.startsWith('renderD'));

test(
  'without a GPU the web view draws on the processor, with no software GL compositing',
  { skip: hasRenderNode && 'this machine has a GPU render node' },
  async () => {
    // Something drawn anew since the page came up: a composited page has its compositor and
    // software GL's threads by now.
    await app.browser.execute(() => document.body.classList.toggle('__repainted'));
    await app.browser.executeAsync((done) => requestAnimationFrame(() => setTimeout(done, 100)));
    const threads = webProcessThreads(app.programPid());
    assert.ok(threads.length > 0, 'no web process of the program was found');
    assert.deepEqual(
      threads.filter((name) => /llvmpipe|Compositor/.test(name)),
      [],
      `web process threads: ${threads.join(', ')}`,
    );
  },
);

test('the host reports the window as undecorated, resizable and visible', async () => {
  for (const [type, expected] of [
    ['isDecorated', false],
    ['isResizable', true],
    ['isVisible', true],
  ]) {
    const answer = await app.core('Window', {
      cmd: 'manage',
      data: { label: 'main', cmd: { type } },
    });
    assert.deepEqual(answer, { ok: expected }, type);
  }
});

test('closing the window ends the program with status 0', async () => {
  app
    .invoke('core', {
      __module: 'Window',
      message: { cmd: 'manage', data: { label: 'main', cmd: { type: 'close' } } },
    })
    .catch(() => {});
  assert.equal(await app.exitStatus(), 0);
});
