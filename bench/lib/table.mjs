// The table of figures: each row compares a Vellix measurement with a baseline of the same run,
// as a ratio of medians, as a count of frame intervals, or (blank frames) as a plain count; a
// speed-up row compares two baselines.
import { median, percentile, results } from './results.mjs';

const format = (v) => (v >= 100 ? v.toFixed(0) : v.toFixed(1));

// Row kinds. `ratio`: median / median of the baseline. `frames`: a statistic of the times over
// the median frame interval measured just before each action. `blank`: frames counted blank.
const kinds = {
  ratio: ({ mine, base, unit, baseName }) => {
    const a = median(results[mine]);
    const b = median(results[base]);
    return {
      vellix: `${format(a)} ${unit}`,
      baseline: `${format(b)} ${unit} (${baseName})`,
      figure: a / b,
      shown: `${(a / b).toFixed(2)}×`,
    };
  },
  frames: ({ mine, base, statistic = 'median' }) => {
    const a = statistic === 'p95' ? percentile(results[mine], 0.95) : median(results[mine]);
    const b = median(results[base]);
    const samples = results[mine].length;
    return {
      vellix: `${format(a)} ms (${statistic} of ${samples})`,
      baseline: `${format(b)} ms (one frame, same page)`,
      figure: a / b,
      shown: `${(a / b).toFixed(2)} frames`,
    };
  },
  // `speedup`: how many times faster the median of `mine` is than that of `base`.
  speedup: ({ mine, base, unit, mineName, baseName }) => {
    const a = median(results[mine]);
    const b = median(results[base]);
    return {
      vellix: `${format(a)} ${unit} (${mineName})`,
      baseline: `${format(b)} ${unit} (${baseName})`,
      figure: b / a,
      shown: `${(b / a).toFixed(b / a >= 10 ? 0 : 1)}× faster`,
    };
  },
  blank: ({ mine }) => {
    const rounds = results[mine];
    const frames = rounds.reduce((sum, round) => sum + round.frames, 0);
    const blank = rounds.reduce((sum, round) => sum + round.blank, 0);
    const worst = Math.max(...rounds.map((round) => round.worst));
    return {
      vellix: `${blank} of ${frames} frames blank${blank ? ` (largest gap ${format(worst)} px)` : ''}`,
      baseline: '—',
      figure: blank,
      shown: String(blank),
    };
  },
};

const goalText = (row) =>
  row.goal === null
    ? '—'
    : row.kind === 'blank'
      ? String(row.goal)
      : `≤ ${row.goal}${row.kind !== 'frames' ? '×' : row.goal === 1 ? ' frame' : ' frames'}`;

/** Prints the rows whose measurements were taken in this run, with a heading. */
export function printTable(rows, heading) {
  console.log(`\n${heading}\n`);
  console.log('| figure | Vellix | baseline (same run) | ratio | goal | met |');
  console.log('|---|---|---|---|---|---|');
  for (const row of rows) {
    const kind = row.kind ?? 'ratio';
    if (!results[row.mine] || (kind !== 'blank' && !results[row.base])) continue;
    const { vellix, baseline, figure, shown } = kinds[kind](row);
    const met = row.goal === null ? '—' : figure <= row.goal ? 'yes' : 'no';
    // A name may tell what the run measured (how many notes a query matched).
    const name = typeof row.name === 'function' ? row.name(results) : row.name;
    console.log(
      `| ${name} | ${vellix} | ${baseline} | ${shown} | ${goalText({ ...row, kind })} | ${met} |`,
    );
  }
}
