// What the tests of the frame and the simple pages share: starting the program with its test
// hooks, calling the data layer in the page, and waiting for what the user would see.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { VellixApp } from '../harness/vellix-app.mjs';

/**
 * Starts the program (on a settings file holding `settings` when given, in the folders of `home`
 * when given, with the command line arguments `args`) and waits until the page exposes its test
 * hooks.
 */
export async function launch({ settings, home, args } = {}) {
  const app = new VellixApp(home);
  if (settings) app.writeSettings(settings);
  await app.start(args);
  await app.browser.waitUntil(() => app.browser.execute(() => !!window.__vellixTestHooks), {
    timeout: 20000,
    timeoutMsg: 'the page did not expose its test hooks',
  });
  return app;
}

/**
 * Ends the program, then the session and the driver. Ending the session alone leaves the program
 * running (the host does not close on the driver's request), and its open pipes would keep the
 * test process alive.
 */
export async function shutDown(app, { remove = true } = {}) {
  if (!app) return;
  app.core('Process', { cmd: 'exit', exitCode: 0 }).catch(() => undefined);
  await app.exitStatus().catch(() => undefined);
  await app.close({ remove });
}

/** Runs data operation `name` in the page and gives its result; fails the test when it rejects. */
export async function data(app, name, ...args) {
  const outcome = await app.browser.executeAsync(
    (name, args, done) => {
      Promise.resolve()
        .then(() => window.__vellixTestHooks.data[name](...args))
        .then(
          (ok) => done({ json: JSON.stringify(ok ?? null) }),
          (reason) => done({ rejected: reason instanceof Error ? reason.message : String(reason) }),
        );
    },
    name,
    args,
  );
  assert.ok(!('rejected' in outcome), `${name} failed: ${outcome.rejected}`);
  return JSON.parse(outcome.json);
}

/** Runs a statement on notes.db through the page's SQL bridge, values bound. */
export async function execute(app, query, values = []) {
  const answer = await app.invoke('plugin:sql|execute', { db: 'sqlite:notes.db', query, values });
  assert.ok('ok' in answer, `${query} failed: ${answer.rejected}`);
  return answer.ok;
}

/** The value a shared store of the page holds now. */
export function storeValue(app, name) {
  return app.browser
    .executeAsync((name, done) => {
      const unsubscribe = window.__vellixTestHooks.state[name].subscribe((value) =>
        done({ value }),
      );
      unsubscribe();
    }, name)
    .then((answer) => answer.value);
}

/** Shows `path` through the page's router, as a link inside the program would. */
export async function goTo(app, path) {
  await app.browser.execute((path) => window.__vellixTestHooks.state.navigate(path), path);
  await waitForPage(app, pageOf(path));
}

function pageOf(path) {
  return {
    '/': 'home',
    '/quicknote': 'quicknote',
    '/settings': 'settings',
    '/collection': 'collection',
  }[path];
}

/** Waits until the page with this data-page name is shown. */
export async function waitForPage(app, page) {
  await app.browser.waitUntil(
    () => app.browser.execute((page) => !!document.querySelector(`[data-page="${page}"]`), page),
    { timeout: 10000, timeoutMsg: `the page "${page}" was not shown` },
  );
}

/** The text of the first element matching `selector`, white space collapsed; null when absent. */
export function textOf(app, selector) {
  return app.browser.execute(
    (selector) => document.querySelector(selector)?.textContent.replace(/\s+/g, ' ').trim() ?? null,
    selector,
  );
}

/** The collapsed texts of every element matching `selector`. */
export function textsOf(app, selector) {
  return app.browser.execute(
    (selector) =>
      [...document.querySelectorAll(selector)].map((e) =>
        e.textContent.replace(/\s+/g, ' ').trim(),
      ),
    selector,
  );
}

/** Polls `read` until `check` accepts its value; gives the value, or fails with the last one. */
export async function eventually(read, check, what, timeout = 10000) {
  const end = Date.now() + timeout;
  let value;
  while (Date.now() < end) {
    value = await read();
    if (check(value)) return value;
    await sleep(50);
  }
  assert.fail(`${what}: last seen ${JSON.stringify(value)}`);
}

/** Waits until the element matching `selector` shows exactly `text`. */
export function waitForText(app, selector, text) {
  return eventually(
    () => textOf(app, selector),
    (t) => t === text,
    `${selector} never showed "${text}"`,
  );
}

/** Clicks the element matching `selector` (a WebdriverIO selector). */
export async function click(app, selector) {
  const element = await app.browser.$(selector);
  await element.waitForClickable({ timeout: 10000 });
  await element.click();
}

/** Clicks the first element matching the CSS `selector` whose collapsed text is `text`. */
export async function clickText(app, selector, text) {
  await eventually(
    () =>
      app.browser.execute(
        (selector, text) => {
          for (const marked of document.querySelectorAll('[data-test-target]')) {
            marked.removeAttribute('data-test-target');
          }
          const found = [...document.querySelectorAll(selector)].find(
            (e) => e.textContent.replace(/\s+/g, ' ').trim() === text,
          );
          found?.setAttribute('data-test-target', '');
          return !!found;
        },
        selector,
        text,
      ),
    Boolean,
    `no ${selector} shows "${text}"`,
  );
  await click(app, '[data-test-target]');
}

/**
 * Presses each key of `keys` (a text, or an array of key values) in turn, as typing does.
 * (`browser.keys` presses all its keys together, as a chord, so a repeated key would count once.)
 */
export async function typeKeys(app, keys) {
  const action = app.browser.action('key');
  for (const key of keys) action.down(key).up(key);
  await action.perform();
}

/** Whether an element matching `selector` exists now. */
export function exists(app, selector) {
  return app.browser.execute((selector) => !!document.querySelector(selector), selector);
}

/** The current page path. */
export function currentPath(app) {
  return app.browser.execute(() => location.pathname);
}

/** Whether the element with the keyboard focus matches `selector`. */
export function hasFocus(app, selector) {
  return app.browser.execute((selector) => !!document.activeElement?.matches(selector), selector);
}

/** Lets the page settle a moment: for checks that something did not happen. */
export const settle = (ms = 400) => sleep(ms);
