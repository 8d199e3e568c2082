// The data the benchmarks work on: a 10,000-note collection and a 100,000-note one seeded into
// notes.db, the 10,000 notes as an exchange record for the import, and as SQL statements for the
// sqlite3 baseline.
export const NOTE_COUNT = 10000;
export const LARGE_NOTE_COUNT = 100000;
export const POSITIONAL_COUNT = 3;
/** The collection every notes.db starts with; it stays empty here. */
export const EMPTY_COLLECTION = 1;
/** The collection of NOTE_COUNT notes. */
export const BENCH_COLLECTION = 2;
/** The collection of LARGE_NOTE_COUNT notes. */
export const LARGE_COLLECTION = 3;
/** The positional of the 10,000-note collection that holds all its notes at the top level, for
 * the drag. */
export const BENCH_POSITIONAL = 1;
/** The 10,000-note collection's outline of three levels. */
export const LEVELS_POSITIONAL = 2;
/** The 100,000-note collection's outline of three levels. */
export const LARGE_POSITIONAL = 3;

/** The i-th note's markup: a sentence or two with some inline formatting, like real notes. */
export function noteContent(i) {
  const words = [
    'plan',
    'draft',
    'call',
    'review',
    'idea',
    'budget',
    'garden',
    'book',
    'trip',
    'fix',
  ];
  const pick = (k) => words[(i * 7 + k * 3) % words.length];
  return (
    `Note ${i}: <b>${pick(1)}</b> the ${pick(2)} before the ${pick(3)}, then ${pick(4)} ` +
    `and <i>${pick(5)}</i> (${"it's ".repeat(i % 3)}"quoted" & more)`
  );
}

const quote = (text) => `'${text.replaceAll("'", "''")}'`;
const date = (i) => {
  const d = new Date(Date.UTC(2023, 0, 1) + i * 60000);
  return d.toISOString().slice(0, 19).replace('T', ' ');
};

/** Inserts `count` notes into collection `collectionId` (one multi-row INSERT). */
function notesSql(collectionId, count) {
  const rows = [];
  for (let i = 0; i < count; i++) {
    rows.push(`(${quote(noteContent(i))}, ${quote(date(i))}, ${quote(date(i))}, ${collectionId})`);
  }
  return `INSERT INTO notes (content, created_at, updated_at, collection_id) VALUES ${rows.join(',\n')};`;
}

/** Places every note of `collectionId` in `positionalId`, in date order; `leveled` cycles the
 * depths 0, 1, 2, 1 so that labels of three levels show, otherwise all are at the top level. */
function placementsSql(positionalId, collectionId, leveled) {
  const indents = leveled ? `CASE (rank - 1) % 4 WHEN 3 THEN 1 ELSE (rank - 1) % 4 END` : '0';
  return `INSERT INTO positioned_notes (positional_id, note_id, position, indents)
  SELECT ${positionalId}, id, rank - 1, ${indents}
  FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY created_at, id) AS rank FROM notes
        WHERE collection_id = ${collectionId});`;
}

/** Seeds the 10,000-note collection (with its flat outline and its outline of three levels) and
 * the 100,000-note one (with its outline of three levels), for the sqlite3 client. */
export function seedSql() {
  return `BEGIN;
INSERT INTO collections (id, name) VALUES (${BENCH_COLLECTION}, 'Bench'), (${LARGE_COLLECTION}, 'Bench 100k');
${notesSql(BENCH_COLLECTION, NOTE_COUNT)}
${notesSql(LARGE_COLLECTION, LARGE_NOTE_COUNT)}
INSERT INTO positionals (id, name, collection_id) VALUES
  (${BENCH_POSITIONAL}, 'Bench outline', ${BENCH_COLLECTION}),
  (${LEVELS_POSITIONAL}, 'Bench levels', ${BENCH_COLLECTION}),
  (${LARGE_POSITIONAL}, 'Bench 100k levels', ${LARGE_COLLECTION});
${placementsSql(BENCH_POSITIONAL, BENCH_COLLECTION, false)}
${placementsSql(LEVELS_POSITIONAL, BENCH_COLLECTION, true)}
${placementsSql(LARGE_POSITIONAL, LARGE_COLLECTION, true)}
COMMIT;`;
}

/** Puts the 10,000-note outline of three levels back as seeded (the key rows change it). */
export function resetLevelsSql() {
  return `BEGIN;
DELETE FROM positioned_notes WHERE positional_id = ${LEVELS_POSITIONAL};
${placementsSql(LEVELS_POSITIONAL, BENCH_COLLECTION, true)}
COMMIT;`;
}

/** The name of the collection the import makes. */
export const IMPORTED_NAME = 'Imported';

/** The exchange record of a 10,000-note collection with 3 positionals; each note is placed in
 * one positional (so 10,000 placements). */
export function importRecord(version) {
  const notes = [];
  const positionedNotes = [];
  for (let i = 0; i < NOTE_COUNT; i++) {
    notes.push({
      id: i + 1,
      content: noteContent(i),
      created_at: date(i),
      updated_at: date(i),
      collection_id: 9,
    });
    const positional = (i % POSITIONAL_COUNT) + 1;
    positionedNotes.push({
      positional_id: positional,
      note_id: i + 1,
      position: Math.floor(i / POSITIONAL_COUNT),
      indents: i % 4,
    });
  }
  const positionals = [1, 2, 3].map((id) => ({
    id,
    name: `Outline ${id}`,
    created_at: date(0),
  }));
  return {
    version,
    collection: { id: 9, name: IMPORTED_NAME, created_at: date(0) },
    notes,
    positionals,
    positionedNotes,
  };
}

/** The same rows the import writes, as statements the sqlite3 client runs one per transaction.
 * The ids are literals: the baseline runs on a fresh notes.db (collection 1 only, no notes). */
export function importSql() {
  const lines = [`INSERT INTO collections (name) VALUES ('${IMPORTED_NAME}');`];
  for (let i = 0; i < NOTE_COUNT; i++) {
    lines.push(`INSERT INTO notes (content, collection_id) VALUES (${quote(noteContent(i))}, 2);`);
  }
  for (let p = 1; p <= POSITIONAL_COUNT; p++) {
    lines.push(`INSERT INTO positionals (name, collection_id) VALUES ('Outline ${p}', 2);`);
  }
  for (let i = 0; i < NOTE_COUNT; i++) {
    const positional = (i % POSITIONAL_COUNT) + 1;
    lines.push(
      `INSERT INTO positioned_notes (positional_id, note_id, position, indents) ` +
        `VALUES (${positional}, ${i + 1}, ${Math.floor(i / POSITIONAL_COUNT)}, ${i % 4});`,
    );
  }
  return lines.join('\n') + '\n';
}
