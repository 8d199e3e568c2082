import { afterEach, describe, expect, it, vi } from 'vitest';
import { EDGE_ZONE, edgeScrollStep, holderDrag } from './holder-drag';
import { holderIndex } from './holder-index';
import { holderSelection } from './holder-selection';

// A windowed list as the page draws it: slots holding one holder each, for the notes from index
// FIRST on, whose markup may carry anything, including attributes that look like list bookkeeping.
const FIRST = 40;
const notes = [
  'plain',
  '<b data-index="0">looks like the first</b>',
  '<div class="noteHolder" data-index="7"><span>nested holder look-alike</span></div>',
  '<i>last</i>',
];

function drawList(): HTMLElement {
  const list = document.createElement('div');
  list.innerHTML = notes
    .map(
      (markup, at) =>
        `<div><div class="noteHolder" data-index="${FIRST + at}"><div class="noteContent">${markup}</div></div></div>`,
    )
    .join('');
  list.insertAdjacentHTML('beforeend', '<p class="noNotes">not a holder</p>');
  document.body.append(list);
  return list;
}

/** The deepest element of note `index`. */
function deepest(list: HTMLElement, index: number): Element {
  let element = list.children[index] as Element;
  while (element.lastElementChild) element = element.lastElementChild;
  return element;
}

afterEach(() => document.body.replaceChildren());

describe('holderIndex', () => {
  it('reads the index its holder carries, whatever the note markup says', () => {
    const list = drawList();
    expect(notes.map((_, index) => holderIndex(list, deepest(list, index)))).toEqual([
      40, 41, 42, 43,
    ]);
    expect(holderIndex(list, list.firstChild?.firstChild?.firstChild ?? null)).toBe(FIRST);
  });

  it('is -1 outside every holder', () => {
    const list = drawList();
    expect([
      holderIndex(list, list),
      holderIndex(list, list.lastElementChild),
      holderIndex(list, document.body),
      holderIndex(list, null),
    ]).toEqual([-1, -1, -1, -1]);
  });
});

describe('holderSelection', () => {
  function setUp() {
    const list = drawList();
    const gestures = { toggle: vi.fn(), extend: vi.fn(), clear: vi.fn() };
    const detach = holderSelection(gestures)(list);
    return { list, gestures, detach };
  }

  it.each([
    ['Ctrl+click toggles', { ctrlKey: true }, 'toggle', [FIRST + 2]],
    ['Shift+click extends', { shiftKey: true }, 'extend', [FIRST + 2]],
    ['a plain click clears', {}, 'clear', []],
  ] as const)('%s', (_name, keys, gesture, args) => {
    const { list, gestures } = setUp();
    deepest(list, 2).dispatchEvent(new MouseEvent('click', { bubbles: true, ...keys }));
    expect(gestures[gesture].mock.calls).toEqual([args]);
    expect(Object.values(gestures).flatMap((mock) => mock.mock.calls)).toHaveLength(1);
  });

  it.each([
    ['Ctrl+Enter toggles', { ctrlKey: true }, 'toggle'],
    ['Shift+Enter extends', { shiftKey: true }, 'extend'],
  ] as const)('%s and keeps the key from the note', (_name, keys, gesture) => {
    const { list, gestures } = setUp();
    const press = new KeyboardEvent('keydown', {
      key: 'Enter',
      bubbles: true,
      cancelable: true,
      ...keys,
    });
    deepest(list, 1).dispatchEvent(press);
    expect([gestures[gesture].mock.calls, press.defaultPrevented]).toEqual([[[FIRST + 1]], true]);
  });

  it('ignores Enter alone, clicks outside the holders, and everything once detached', () => {
    const { list, gestures, detach } = setUp();
    deepest(list, 0).dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    list.lastElementChild?.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    list.dispatchEvent(new MouseEvent('click', { bubbles: true, ctrlKey: true }));
    detach?.();
    deepest(list, 0).dispatchEvent(new MouseEvent('click', { bubbles: true, ctrlKey: true }));
    expect(Object.values(gestures).flatMap((mock) => mock.mock.calls)).toEqual([]);
  });
});

describe('holderDrag', () => {
  /** A drag event with a data store of its own (the test document has none). */
  function dragEvent(
    type: string,
    carried = '',
  ): Event & { data: Map<string, string>; altKey: boolean } {
    const event = new Event(type, { bubbles: true, cancelable: true });
    const data = new Map([['text/plain', carried]]);
    const dataTransfer = {
      effectAllowed: 'none',
      setData: (kind: string, value: string) => data.set(kind, value),
      getData: (kind: string) => data.get(kind) ?? '',
    };
    return Object.assign(event, { dataTransfer, data, altKey: false });
  }

  function setUp(enabled: boolean, view?: Element) {
    const list = drawList();
    const moveNote = vi.fn();
    holderDrag({
      enabled: () => enabled,
      count: () => FIRST + notes.length,
      dropNote: moveNote,
      view: () => view,
    })(list);
    return { list, moveNote };
  }

  it('a dragged holder carries its index; a drop on another holder moves the note there', () => {
    const { list, moveNote } = setUp(true);
    const start = dragEvent('dragstart');
    deepest(list, 1).dispatchEvent(start);
    const over = dragEvent('dragover');
    deepest(list, 3).dispatchEvent(over);
    const drop = dragEvent('drop', start.data.get('text/plain'));
    deepest(list, 3).dispatchEvent(drop);
    expect([start.data.get('text/plain'), over.defaultPrevented, drop.defaultPrevented]).toEqual([
      '41',
      true,
      true,
    ]);
    // Alt held at the drop takes the note's branch along.
    const altDrop = Object.assign(dragEvent('drop', '40'), { altKey: true });
    deepest(list, 2).dispatchEvent(altDrop);
    expect(moveNote.mock.calls).toEqual([
      [FIRST + 1, FIRST + 3, false],
      [FIRST, FIRST + 2, true],
    ]);
  });

  it.each([
    ['text from elsewhere', true, 'Pack the tent', 2],
    ['an index beyond the list', true, '44', 2],
    ['a drop outside the holders', true, '1', -1],
    ['a list that is not an outline', false, '1', 2],
  ])('moves nothing for %s', (_name, enabled, carried, target) => {
    const { list, moveNote } = setUp(enabled);
    const drop = dragEvent('drop', carried);
    (target < 0 ? list : deepest(list, target)).dispatchEvent(drop);
    expect(moveNote).not.toHaveBeenCalled();
  });

  it('lets nothing be dropped on holders of a list that is not an outline', () => {
    const { list } = setUp(false);
    const over = dragEvent('dragover');
    deepest(list, 0).dispatchEvent(over);
    const start = dragEvent('dragstart');
    deepest(list, 0).dispatchEvent(start);
    expect([over.defaultPrevented, start.data.get('text/plain')]).toEqual([false, '']);
  });
  it.each([
    ['scrolls the view on a drag-over near its bottom', true, 1],
    ['leaves the view of a list that is not an outline alone', false, 0],
  ])('%s', (_name, enabled, sign) => {
    const view = document.createElement('div');
    view.getBoundingClientRect = () => new DOMRect(0, 100, 500, 600);
    const { list } = setUp(enabled, view);
    const over = Object.assign(new Event('dragover', { bubbles: true, cancelable: true }), {
      clientY: 695,
    });
    deepest(list, 3).dispatchEvent(over);
    expect(Math.sign(view.scrollTop)).toBe(sign);
  });
});

describe('scrolling while a drag is held near an edge', () => {
  it.each([
    ['in the middle', 300, 0],
    ['just outside the top zone', 100 + EDGE_ZONE, 0],
    ['just inside the top zone', 100 + EDGE_ZONE - 1, -1],
    ['at the top edge', 100, -40],
    ['above the view', 50, -40],
    ['just inside the bottom zone', 700 - EDGE_ZONE + 1, 1],
    ['at the bottom edge', 700, 40],
    ['below the view', 760, 40],
  ])('%s', (_name, y, step) => {
    expect(edgeScrollStep(100, 700, y)).toBe(step);
  });

  it('keeps the zones apart in a short view', () => {
    // 80 pixels high: each zone is a quarter of it, so the middle stays still.
    expect([
      edgeScrollStep(0, 80, 19),
      edgeScrollStep(0, 80, 40),
      edgeScrollStep(0, 80, 61),
    ]).toEqual([-2, 0, 2]);
  });
});
