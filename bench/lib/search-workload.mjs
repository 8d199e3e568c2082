// The notes the search benchmarks look through: 100,000 notes in eight collections of uneven
// sizes, of mixed lengths (a line, a few sentences, a page), with the markup the editor writes
// (paragraphs, bold and italic words, lists, line breaks, character references). The words follow
// a long-tailed frequency, a topic vocabulary per collection over a shared one, so that a common
// word is in a few thousand notes and a rare one in a few hundred, as in a real collection.
// Made from a fixed seed: every run searches the same notes.

export const SEARCH_NOTE_COUNT = 100000;

/** The collections (name, share of the notes); the ids follow on from the first collection. */
const COLLECTIONS = [
  ['Work', 0.27],
  ['Projects', 0.18],
  ['Meetings', 0.14],
  ['Recipes', 0.1],
  ['Travel', 0.09],
  ['Reading', 0.08],
  ['Garden', 0.07],
  ['Journal', 0.07],
];
const FIRST_COLLECTION_ID = 2;

// Most frequent first, within each list.
const FUNCTION_WORDS = `the and to of a in for is on that with it this at be as we from by are
or not but have will was if about so can all after before then there when up out more some our
into only also just again than which`.split(/\s+/);

const SHARED_WORDS = `time week today need next new good first check work people day make
thing list back call question update note idea start look change plan long small keep open send
team end week month follow share point morning answer help place read finish move part ready late
early problem order simple important book detail write reply group version email phone number
price money pay weekend evening friday monday tuesday sunday cost review draft final short
project meeting budget report document schedule deadline client office design issue contract
customer manager account product release feature test decision summary agenda notes task goal
friend family house city street school lunch dinner coffee water light color window table
garden weather rain summer winter spring autumn walk car train ticket hotel room trip flight map
kitchen recipe bread butter cheese onion garlic salt pepper oven minutes bake chapter author
story character quote library page novel poem history science music film photo camera picture
birthday gift party holiday letter card paper folder file backup password server database code
bug patch branch merge deploy screen laptop keyboard printer invoice receipt tax bank insurance
doctor dentist appointment medicine exercise run bike swim yoga sleep dream memory thought
feeling worry calm tired happy quiet noise river mountain beach island forest lake bridge
harbor market museum gallery tower castle village valley desert ocean sunset storm snow frost
seed soil compost tomato rose tulip hedge lawn shed fence ladder paint brush hammer nail screw
drill saw glue tape box bag basket bottle jar cup plate bowl knife fork spoon pan pot lid`.split(
  /\s+/,
);

const TOPIC_WORDS = {
  Work: `client report deadline budget review contract invoice manager office account proposal
  quarter revenue forecast hiring interview onboarding payroll audit compliance vendor strategy
  roadmap milestone stakeholder presentation slides spreadsheet approval signature expense
  reimbursement policy training workshop conference headcount promotion feedback appraisal target
  pipeline negotiation partnership renewal escalation`,
  Projects: `project feature release milestone design prototype sprint backlog ticket branch
  merge deploy refactor test coverage benchmark latency database migration schema endpoint
  interface module library dependency build pipeline staging rollback monitoring logging alert
  incident outage hotfix changelog documentation architecture diagram estimate scope requirement
  blueprint acceptance demo`,
  Meetings: `meeting agenda minutes attendees action decision followup standup retrospective
  planning sync discussion topic notes summary question answer vote consensus objection proposal
  timeline owner blocker risk dependency update status recap presentation whiteboard call video
  invite calendar room reschedule postpone cancel recording transcript facilitator chair`,
  Recipes: `recipe bake oven flour sugar butter eggs milk cream salt pepper garlic onion tomato
  basil thyme rosemary oregano cumin paprika ginger lemon lime vinegar olive oil simmer boil roast
  grill fry whisk knead dough pastry sauce soup stew salad dessert chocolate vanilla cinnamon
  honey yeast`,
  Travel: `trip flight airport hotel hostel booking passport visa luggage suitcase ticket train
  station bus ferry cruise itinerary museum cathedral castle harbor beach island mountain hike
  trail guide tour map currency exchange souvenir market restaurant café terrace sunset view
  border customs jetlag`,
  Reading: `book chapter author novel poem poetry essay story character plot narrator quote
  library bookshop edition translation review fiction memoir biography history philosophy
  science mystery thriller fantasy series sequel prologue epilogue preface footnote reread
  bookmark highlight margin index publisher`,
  Garden: `garden gardening seeds soil compost mulch tomato potato carrot lettuce bean pea squash
  pumpkin rose tulip daffodil lavender hedge lawn shed greenhouse watering pruning weeding
  harvest seedling cutting fertilizer aphids slugs bed border orchard apple pear cherry raspberry
  strawberry`,
  Journal: `today morning evening night dream sleep walk run coffee tea weather rain sun mood
  tired happy anxious calm grateful thought memory family friend mother father sister brother
  birthday anniversary holiday weekend letter phone visit dinner conversation reflection goal
  habit résumé naïve`,
};

/** Names and uncommon words (people, places, products, codes): the long tail of a real index's
 * terms, made from syllables. */
function tailWords(next) {
  const starts = `b br c ch d dr f g gr h j k l m n p pr r s sh st t tr v w z`.split(' ');
  const vowels = `a e i o u ae ai ea ie oo ou y`.split(' ');
  const ends = `n r l s t m nd rt st ck ll th x sk`.split(' ');
  const made = new Set();
  const pick = (list) => list[Math.floor(next() * list.length)];
  while (made.size < 30000) {
    let word = '';
    const syllables = 2 + Math.floor(next() * 2);
    for (let s = 0; s < syllables; s++) word += pick(starts) + pick(vowels);
    made.add(word + pick(ends));
  }
  return [...made];
}

/** A generator of numbers in [0, 1) from a fixed seed (mulberry32). */
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** Picks from `words` with a long-tailed (Zipf, exponent 1) frequency: word k as often as 1/k. */
function zipfPicker(words, next) {
  const cumulative = [];
  let total = 0;
  for (let k = 0; k < words.length; k++) cumulative.push((total += 1 / (k + 1)));
  return () => {
    const target = next() * total;
    let low = 0;
    let high = cumulative.length - 1;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (cumulative[middle] < target) low = middle + 1;
      else high = middle;
    }
    return words[low];
  };
}

const words = (text) => text.trim().split(/\s+/);
const quote = (text) => `'${text.replaceAll("'", "''")}'`;
const stamp = (ms) => new Date(ms).toISOString().slice(0, 19).replace('T', ' ');

/** The notes as { content, collectionId, created, updated }, in the order they are inserted. */
export function* notesToSearch() {
  const next = random(20240611);
  const sharedPick = zipfPicker(SHARED_WORDS, next);
  const functionPick = zipfPicker(FUNCTION_WORDS, next);
  const tailPick = zipfPicker(tailWords(next), next);
  const topicPicks = Object.fromEntries(
    Object.entries(TOPIC_WORDS).map(([name, list]) => [name, zipfPicker(words(list), next)]),
  );
  const below = (n) => Math.floor(next() * n);

  // Which collection each note goes to: the shares, the notes interleaved as written over time.
  const shares = [];
  let reached = 0;
  for (const [name, share] of COLLECTIONS) shares.push([name, (reached += share)]);
  const collectionOf = () => {
    const r = next() * reached;
    const index = shares.findIndex(([, upTo]) => r < upTo);
    return index === -1 ? shares.length - 1 : index;
  };

  const topicPick = (topic) => topicPicks[topic]();
  const sentence = (topic) => {
    const length = 5 + below(12);
    const out = [];
    for (let w = 0; w < length; w++) {
      const r = next();
      let word;
      if (r < 0.42) word = functionPick();
      else if (r < 0.7) word = topicPick(topic);
      else if (r < 0.95) word = sharedPick();
      else if (r < 0.975) word = tailPick();
      else word = String(below(3) ? 1 + below(60) : 2020 + below(6));
      if (next() < 0.04) word = next() < 0.5 ? `<b>${word}</b>` : `<i>${word}</i>`;
      out.push(word);
    }
    out[0] = out[0].replace(/^(<[bi]>)?(\w)/, (_, tag = '', letter) => tag + letter.toUpperCase());
    return out.join(' ') + (next() < 0.1 ? '?' : '.');
  };

  // Sentences per note: many one-liners, some paragraphs, a few pages.
  const sentenceCount = () => {
    const r = next();
    if (r < 0.35) return 1;
    if (r < 0.7) return 2 + below(3);
    if (r < 0.93) return 5 + below(8);
    return 13 + below(20);
  };

  const start = Date.UTC(2022, 0, 1);
  for (let i = 0; i < SEARCH_NOTE_COUNT; i++) {
    const collection = collectionOf();
    const topic = COLLECTIONS[collection][0];
    const count = sentenceCount();
    const paragraphs = [];
    let current = [];
    for (let s = 0; s < count; s++) {
      current.push(sentence(topic));
      if (next() < 0.35 || s === count - 1) {
        paragraphs.push(current.join(' '));
        current = [];
      }
    }
    // Some notes are lists, some have line breaks or character references.
    let content;
    const shape = next();
    if (shape < 0.12 && paragraphs.length > 1)
      content = `<ul>${paragraphs.map((p) => `<li>${p}</li>`).join('')}</ul>`;
    else
      content = paragraphs
        .map((p, k) => (k === 0 ? p : `<div>${p}</div>`))
        .join(shape < 0.3 ? '<br>' : '');
    if (next() < 0.08) content = content.replace(' and ', ' &amp; ');
    if (next() < 0.05) content = content.replace(' ', '&nbsp;');
    const created = start + i * 900000 + below(600000);
    yield {
      content,
      collectionId: FIRST_COLLECTION_ID + collection,
      created: stamp(created),
      updated: stamp(created + (next() < 0.3 ? below(30 * 86400000) : 0)),
    };
  }
}

/** The collections and notes for the sqlite3 client, in one transaction; the index's triggers
 * queue every note, and the program indexes them when it next opens notes.db. */
export function searchSeedSql() {
  const collections = COLLECTIONS.map(
    ([name], k) => `(${FIRST_COLLECTION_ID + k}, ${quote(name)})`,
  ).join(', ');
  const lines = [`BEGIN;`, `INSERT INTO collections (id, name) VALUES ${collections};`];
  let rows = [];
  const flush = () => {
    if (!rows.length) return;
    lines.push(
      `INSERT INTO notes (content, created_at, updated_at, collection_id) VALUES ${rows.join(',\n')};`,
    );
    rows = [];
  };
  for (const note of notesToSearch()) {
    rows.push(
      `(${quote(note.content)}, ${quote(note.created)}, ${quote(note.updated)}, ${note.collectionId})`,
    );
    if (rows.length === 5000) flush();
  }
  flush();
  lines.push('COMMIT;');
  return lines.join('\n');
}
