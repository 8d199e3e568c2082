import { afterEach, describe, expect, it } from 'vitest';
import { linkTarget } from './links';

afterEach(() => {
  document.body.replaceChildren();
  window.history.replaceState(null, '', '/');
});

/** Clicks the first element matching `selector` inside `markup` and answers the router's take. */
function clickIn(markup: string, selector = 'a', init: MouseEventInit = {}): string | null {
  document.body.innerHTML = markup;
  const element = document.querySelector(selector);
  if (!element) throw new Error(`no ${selector} in the markup`);
  let target: string | null | undefined;
  document.addEventListener(
    'click',
    (event) => {
      target = linkTarget(event, window.location);
      event.preventDefault();
    },
    { once: true },
  );
  element.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ...init }));
  if (target === undefined) throw new Error('the click did not reach the document');
  return target;
}

describe('linkTarget takes over', () => {
  it.each([
    ['an absolute path', '<a href="/collection">c</a>', '/collection'],
    ['a relative path', '<a href="settings">s</a>', '/settings'],
    [
      'a full same-origin URL',
      `<a href="${location.origin}/quicknote?x=1">q</a>`,
      '/quicknote?x=1',
    ],
    ['a link marked _self', '<a href="/settings" target="_self">s</a>', '/settings'],
    ['an unknown path (it shows the error page)', '<a href="/nowhere">n</a>', '/nowhere'],
  ])('%s', (_name, markup, expected) => {
    expect(clickIn(markup)).toBe(expected);
  });

  it('a click on an element inside the link', () => {
    expect(clickIn('<a href="/"><img alt="Logo"><span>home</span></a>', 'span')).toBe('/');
  });
});

describe('linkTarget leaves to the web view', () => {
  it.each([
    ['another origin', '<a href="https://example.com/collection">x</a>', {}],
    ['a new browsing context', '<a href="/collection" target="_blank">x</a>', {}],
    ['a download', '<a href="/collection" download>x</a>', {}],
    ['an external link', '<a href="/collection" rel="external">x</a>', {}],
    ['a jump within the page', '<a href="#notes">x</a>', {}],
    ['a Ctrl click', '<a href="/collection">x</a>', { ctrlKey: true }],
    ['a Shift click', '<a href="/collection">x</a>', { shiftKey: true }],
    ['a middle click', '<a href="/collection">x</a>', { button: 1 }],
    ['an anchor without href', '<a name="x">x</a>', {}],
  ])('%s', (_name, markup, init) => {
    expect(clickIn(markup, 'a', init)).toBeNull();
  });

  it('a click that a page has already handled', () => {
    document.body.innerHTML = '<a href="/collection">x</a>';
    const anchor = document.querySelector('a');
    anchor?.addEventListener('click', (event) => event.preventDefault());
    let target: string | null | undefined;
    document.addEventListener('click', (event) => (target = linkTarget(event, location)), {
      once: true,
    });
    anchor?.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
    expect(target).toBeNull();
  });
});
