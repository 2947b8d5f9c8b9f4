// The roster board (rotaplan --format html) in headless Chromium: the
// numbers in the page equal the json records of the same weeks, the page
// logs no error and asks for nothing over the network, labels arrive as
// text. Printed to PDF by Chromium on A4 and Letter, portrait and landscape,
// and read back by poppler's pdftotext: each week starts a page, a week that
// fits is one page, a long cycle goes on over pages with the grid's head
// again, every line (by its week's date), the last column's heading, the
// title and the legend are on paper, and no table reaches past the sheet or
// over another. At a phone's width the page needs no sideways scrolling.
// Keeps a screenshot of a rotation page in the build tree.
//
// Environment: ROTAPLAN (the program), CHROMIUM (the browser; else
// chromium on PATH), ARTEFACTS (a folder for the screenshot).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const rotaplan = process.env.ROTAPLAN;
const artefacts = process.env.ARTEFACTS ?? os.tmpdir();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rotaplan-web-'));

function browserPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (scripts/deps.sh test installs it)');
}

const hostileLabel = `<b>Bold</b> & "quoted" 'single' <script>x</script>`;
const weeks = [
  'North depot: 6,6,6,6,6,6,6',
  `${hostileLabel}: 9 4 11 5 12 11 11`,
  '3 3 3 3 3 0 0',
  'Empty: 0 0 0 0 0 0 0',
  'East: 20 18 22 19 25 12 9',
].join('\n') + '\n';
const weeksFile = path.join(work, 'weeks.txt');
fs.writeFileSync(weeksFile, weeks);
const weekCount = weeks.trim().split('\n').length;

// A week over the 4-day limit but within the 5-day one: refused on one side.
const compareFile = path.join(work, 'compare.txt');
fs.writeFileSync(compareFile, 'Small: 6 6 6 6 6 6 6\nBig: 4000 4000 4000 4000 4000 4000 4000\n');

function run(...args) {
  return execFileSync(rotaplan, args, { encoding: 'utf8', maxBuffer: 1 << 28 });
}
function jsonLines(...args) {
  return run(...args).trim().split('\n').map((line) => JSON.parse(line));
}
function page(name, ...args) {
  const file = path.join(work, name);
  fs.writeFileSync(file, run(...args));
  return file;
}

let browser;
before(async () => {
  browser = await chromium.launch({
    executablePath: browserPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});
after(async () => {
  await browser?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// Opens the page, failing on any console error, page error or request
// other than the page itself.
async function open(file) {
  const context = await browser.newContext();
  const tab = await context.newPage();
  const url = pathToFileURL(file).href;
  const problems = [];
  tab.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') problems.push(`console: ${m.text()}`); });
  tab.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  tab.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  await tab.route('**/*', (route) => {
    if (route.request().url() === url) return route.continue();
    problems.push(`request: ${route.request().url()}`);
    return route.abort();
  });
  await tab.goto(url, { waitUntil: 'load' });
  return { tab, context, problems };
}

// Every week's (or side's) numbers by field: {field: [{day, pattern, text}]}.
async function weeksOf(tab) {
  return tab.evaluate(() => {
    const fieldsIn = (root, skip) => {
      const fields = {};
      for (const el of root.querySelectorAll('[data-field]')) {
        if (skip && el.closest(skip) !== null && el.closest(skip) !== root) continue;
        (fields[el.dataset.field] ??= []).push({
          day: el.dataset.day ? Number(el.dataset.day) : null,
          pattern: el.dataset.pattern ?? null,
          text: el.textContent,
        });
      }
      return fields;
    };
    const gridOf = (root) => [...root.querySelectorAll('table.grid tbody tr')].map((tr) => ({
      letters: [...tr.querySelectorAll('td.day')].map((td) => td.textContent).join(''),
      cross: [...tr.querySelectorAll('td.day')].map((td) => td.classList.contains('cross')),
      weekend: tr.classList.contains('weekend'),
      wrap: tr.classList.contains('wrap'),
    }));
    return [...document.querySelectorAll('section.week')].map((section) => ({
      source: section.querySelector('[data-field=source]').textContent,
      label: section.querySelector('[data-field=label]').textContent,
      headingElements: section.querySelectorAll('h2 *:not(span)').length,
      fields: fieldsIn(section, '.side'),
      grid: gridOf(section),
      sides: Object.fromEntries([...section.querySelectorAll('.side')].map((side) =>
        [side.dataset.side, { fields: fieldsIn(side), grid: gridOf(side) }])),
    }));
  });
}

const numbers = (fields, name) => (fields[name] ?? []).map((f) => Number(f.text));

// Every element of a field shows the record's value.
function expectField(fields, name, value, where) {
  const shown = numbers(fields, name);
  assert.ok(shown.length > 0, `${where}: no ${name}`);
  for (const v of shown) assert.equal(v, value, `${where}: ${name}`);
}
// A figure said in a word ("yes", "no", "none").
function expectWord(fields, name, word, where) {
  const shown = (fields[name] ?? []).map((f) => f.text);
  assert.ok(shown.length > 0, `${where}: no ${name}`);
  for (const w of shown) assert.equal(w, word, `${where}: ${name}`);
}
function expectDays(fields, name, values, where) {
  const shown = fields[name] ?? [];
  assert.ok(shown.length >= 7, `${where}: ${name} has ${shown.length} cells`);
  for (const f of shown) assert.equal(Number(f.text), values[f.day - 1], `${where}: ${name} day ${f.day}`);
}
function expectPatterns(fields, name, patterns, where) {
  const shown = {};
  for (const f of fields[name] ?? []) shown[f.pattern] = Number(f.text);
  for (const [p, runs] of Object.entries(patterns)) assert.equal(shown[p], runs, `${where}: ${name} ${p}`);
  for (const [p, runs] of Object.entries(shown)) assert.equal(runs, patterns[p] ?? 0, `${where}: ${name} ${p}`);
}

// The figures of one variant's board against its json record.
function expectRecord(fields, record, where) {
  for (const name of ['weeklyRuns', 'runCount', 'totalExtras', 'splitCount1', 'splitPercent1',
    'splitCount2', 'splitPercent2', 'weekendsOff']) {
    expectField(fields, name, record[name], where);
  }
  expectDays(fields, 'days', record.days, where);
  expectDays(fields, 'extrasByDay', record.extrasByDay, where);
  const worked = record.days.map((need, d) => need - record.extrasByDay[d]);
  expectDays(fields, 'worked', worked, where);
  expectDays(fields, 'off', worked.map((w) => record.runCount - w), where);
  expectPatterns(fields, 'patterns', record.patterns, where);
  if (record.best) {
    expectField(fields, 'best.splitRuns', record.best.splitRuns, where);
    expectField(fields, 'best.splitCount2', record.best.splitCount2, where);
    expectField(fields, 'best.weekendsOff', record.best.weekendsOff, where);
    expectPatterns(fields, 'best.patterns', record.best.patterns, where);
  }
  if (record.explain) {
    expectField(fields, 'explain.avoidable', record.explain.avoidable, where);
    expectField(fields, 'explain.unavoidable', record.explain.unavoidable, where);
  }
  if (record.weekendRule) {
    const rule = record.weekendRule;
    expectField(fields, 'weekendRule.needed', rule.needed, where);
    expectWord(fields, 'weekendRule.exchangeMeets', rule.exchangeMeets ? 'yes' : 'no', where);
    if ('most' in rule) {
      expectField(fields, 'weekendRule.most', rule.most, where);
      expectWord(fields, 'weekendRule.reached', rule.reached ? 'yes' : 'no', where);
    }
  }
  if (record.cover?.exists) {
    const cover = record.cover;
    expectField(fields, 'cover.runCount', cover.runCount, where);
    expectDays(fields, 'cover.spareByDay', cover.spareByDay, where);
    expectField(fields, 'cover.assignment.splitRuns', cover.assignment.splitRuns, where);
    expectField(fields, 'cover.assignment.splitCount2', cover.assignment.splitCount2, where);
    expectField(fields, 'cover.assignment.weekendsOff', cover.assignment.weekendsOff, where);
  }
}

function expectLines(grid, lines, where) {
  assert.deepEqual(grid.map((row) => row.letters), lines.map((l) => l.replaceAll('W', 'W')), `${where}: lines`);
  grid.forEach((row, i) => assert.equal(row.weekend, lines[i].endsWith('OO'), `${where}: weekend mark of line ${i + 1}`));
}

const ruleRuns = [[], ['--weekends-off', '1/3', '--cover']];
for (const variant of ['--four', '--five']) for (const rules of ruleRuns) {
  test(`the board's numbers are the json record's (${variant} --explain ${rules.join(' ')})`, async () => {
    const file = page(`board${variant}${rules.length}.html`, variant, '--explain', ...rules,
      '--format', 'html', weeksFile);
    const records = jsonLines(variant, '--explain', ...rules, '--format', 'json', weeksFile);
    const lines = jsonLines(variant, '--best', ...rules, '--format', 'lines-json', weeksFile);
    const { tab, context, problems } = await open(file);
    const shown = await weeksOf(tab);
    assert.equal(shown.length, records.length);
    shown.forEach((week, i) => {
      const where = records[i].source;
      assert.equal(week.source, records[i].source);
      assert.equal(week.label, records[i].label, `${where}: label`);
      assert.equal(week.headingElements, 0, `${where}: the label made markup`);
      expectRecord(week.fields, records[i], where);
      expectLines(week.grid, lines[i].lines, where);
    });
    assert.deepEqual(problems, []);
    await context.close();
  });
}

// The longest stretch and the stretches across each week's end, worked out
// from the lines alone.
function stretchesOf(lines) {
  const head = (l) => l.indexOf('O');
  const tail = (l) => 6 - l.lastIndexOf('O');
  const inside = (l) => Math.max(...l.split('O').map((s) => s.length));
  const across = lines.map((l, i) => {
    const next = lines[(i + 1) % lines.length];
    return tail(l) > 0 && head(next) > 0 ? tail(l) + head(next) : 0;
  });
  const longest = Math.max(0, ...lines.map(inside), ...across);
  return { head, tail, across, longest };
}

test('the rotation board shows the cycle, its wrap and the stretches across week ends', async () => {
  const args = ['--five', '--best', '--rotation', '--max-work-days', '5'];
  const file = page('rotation.html', ...args, '--format', 'html', weeksFile);
  const records = jsonLines(...args, '--format', 'json', weeksFile);
  const { tab, context, problems } = await open(file);
  const shown = await weeksOf(tab);
  assert.equal(shown.length, records.length);
  let crossings = 0;
  shown.forEach((week, i) => {
    const r = records[i].rotation;
    const where = records[i].source;
    expectField(week.fields, 'runCount', records[i].runCount, where);
    expectDays(week.fields, 'days', records[i].days, where);
    for (const name of ['longestStretch', 'maxWorkDays', 'smallestMaxWorkDays']) {
      expectField(week.fields, `rotation.${name}`, r[name], where);
    }
    if (r.weekendLines.length === 0) {
      expectWord(week.fields, 'rotation.largestWeekendGap', 'none', where);
    } else {
      expectField(week.fields, 'rotation.largestWeekendGap', r.largestWeekendGap, where);
    }
    expectField(week.fields, 'rotation.weekendLineCount', r.weekendLines.length, where);
    assert.equal((week.fields['rotation.infeasible'] ?? []).length, r.feasible ? 0 : 1, `${where}: feasible`);
    if (r.lines.length === 0) {
      assert.equal(week.grid.length, 0);
      return;
    }
    const cycle = week.grid.filter((row) => !row.wrap);
    const wrap = week.grid.filter((row) => row.wrap);
    assert.deepEqual(cycle.map((row) => row.letters), r.lines, `${where}: cycle`);
    assert.equal(wrap.length, 1, `${where}: one wrap row`);
    assert.equal(wrap[0].letters, r.lines[0], `${where}: the wrap repeats line 1`);
    assert.equal(week.grid.at(-1).wrap, true, `${where}: the wrap comes last`);
    assert.deepEqual(cycle.flatMap((row, k) => (row.weekend ? [k + 1] : [])), r.weekendLines, `${where}: weekend lines`);

    const s = stretchesOf(r.lines);
    assert.equal(r.longestStretch, s.longest, `${where}: the record's longest stretch`);
    const crossingCells = week.fields.crossing ?? [];
    assert.deepEqual(crossingCells.map((c) => parseInt(c.text, 10)), s.across.filter((a) => a > 0), `${where}: stretches across`);
    crossings += crossingCells.length;
    // The marked cells: the tail of a line whose stretch runs on, the head
    // of the line it runs into (the wrap row too).
    const rows = [...r.lines, r.lines[0]];
    rows.forEach((line, k) => {
      const into = k < r.lines.length && s.across[k] > 0;
      const from = k > 0 ? s.across[k - 1] > 0 : s.across[r.lines.length - 1] > 0;
      const expected = [...line].map((c, d) => c === 'W' && ((into && d > 6 - s.tail(line)) || (from && d < s.head(line))));
      assert.deepEqual(week.grid[k].cross, expected, `${where}: marks of row ${k + 1}`);
    });
  });
  assert.ok(crossings > 0, 'no week had a stretch across a week end');
  assert.deepEqual(problems, []);
  fs.mkdirSync(artefacts, { recursive: true });
  await tab.setViewportSize({ width: 1600, height: 1200 });
  await tab.screenshot({ path: path.join(artefacts, 'rotation-board.png'), fullPage: false });
  await context.close();
});

test('both sides of --compare, a refused side with its reason', async () => {
  const file = page('compare.html', '--compare', '--best', '--format', 'html', compareFile);
  const records = jsonLines('--compare', '--best', '--format', 'json', compareFile);
  const { tab, context, problems } = await open(file);
  const shown = await weeksOf(tab);
  assert.equal(shown.length, records.length);
  shown.forEach((week, i) => {
    const where = records[i].source;
    expectDays(week.fields, 'days', records[i].days, where);
    for (const side of ['four', 'five']) {
      const record = records[i][side];
      const fields = week.sides[side].fields;
      if (record.error) {
        assert.equal(fields.error[0].text, record.error, `${where}: ${side} refused`);
        assert.equal(week.sides[side].grid.length, 0);
      } else {
        expectRecord(fields, { ...record, days: records[i].days }, `${where} ${side}`);
      }
    }
  });
  assert.ok(records.some((r) => r.four.error), 'no week was refused on one side');
  assert.deepEqual(problems, []);
  await context.close();
});

// ------------------------------------------------------------------ paper

// The depots of an agreement (13 and 16 lines), a cycle of 60 lines, and
// the names of some operators.
const depotsFile = path.join(work, 'depots.txt');
fs.writeFileSync(depotsFile, 'North depot: 11 13 12 7 2 2 7\nSouth depot: 8 8 13 14 11 9 4\n');
const longFile = path.join(work, 'long.txt');
fs.writeFileSync(longFile, 'Long depot: 40 40 35 35 35 30 25\nShort: 6 6 6 6 6 6 6\n');
const namesFile = path.join(work, 'names.txt');
fs.writeFileSync(namesFile, 'Ann Able\nBob Baker\nSouth depot:\nCleo Cole\n');
const agreement = ['--four', '--best', '--rotation', '--weekends-off', '1/3', '--min-work-days', '3',
  '--max-work-days', '6', '--min-days-off', '2'];
const dated = ['--start', '2027-01-04', '--operators', namesFile];

const sheets = [['A4', false], ['A4', true], ['Letter', false], ['Letter', true]];
// The page boxes in points, and the sheets' content widths in CSS pixels
// within the board's margins of 10 mm.
const sizes = { A4: [595, 842], Letter: [612, 792] };
const contentWidth = (format, landscape) => {
  const [w, h] = sizes[format];
  return Math.floor(((landscape ? h : w) / 72) * 96 - (20 / 25.4) * 96);
};

// The board printed by Chromium and read by pdftotext: a page's text each.
async function printed(file, format, landscape) {
  const { tab, context, problems } = await open(file);
  const pdf = path.join(work, `print-${format}-${landscape}.pdf`);
  fs.writeFileSync(pdf, await tab.pdf({ format, landscape, printBackground: true }));
  await context.close();
  assert.deepEqual(problems, []);
  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  const [, w, h] = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(info).map(Number);
  const [pw, ph] = landscape ? [...sizes[format]].reverse() : sizes[format];
  assert.ok(Math.abs(w - pw) < 2 && Math.abs(h - ph) < 2, `${format} ${landscape}: ${w}x${h}`);
  // Each page as read (its words) and as laid out (a row of a table a line).
  const read = (...mode) => {
    const pages = execFileSync('pdftotext', [...mode, pdf, '-'], { encoding: 'utf8' }).split('\f');
    if (pages.at(-1).trim() === '') pages.pop();
    return pages;
  };
  const [raw, layout] = [read(), read('-layout')];
  assert.equal(raw.length, Number(/Pages:\s+(\d+)/.exec(info)[1]));
  return raw.map((text, i) => ({ text, layout: layout[i] }));
}

// The pages of each week: a week starts on the page whose first line is
// its heading (the title first with --title).
function pagesOfWeeks(pages, headings, title) {
  const firsts = headings.map((heading) => pages.findIndex((page) => {
    const lines = page.layout.split('\n').map((l) => l.trim()).filter((l) => l);
    return title ? lines[0] === title && lines[1].startsWith(heading) : lines[0].startsWith(heading);
  }));
  firsts.forEach((first, i) => assert.ok(first >= 0, `week ${i + 1} starts no page: ${headings[i]}`));
  return firsts.map((first, i) => pages.slice(first, i + 1 < firsts.length ? firsts[i + 1] : pages.length));
}

const words = (text) => text.replace(/\s+/g, ' ');
// Every word of a heading on the page, however its cell broke it.
const hasWords = (text, heading) => heading.split(' ').every((w) => words(text).split(' ').includes(w));
// The rows of a cycle's grid on a page, by the Monday of their week; and
// the line numbers before them (the wrap's may stand on a line of its own).
const gridRows = (layout) => [...layout.matchAll(
  /(?:\b(\d+)\s+)?\b(\d{4}-\d{2}-\d{2})\s+[WO](?:\s+[WO]){6}\b/g)];
const rowDates = (layout) => gridRows(layout).map((m) => m[2]);
const rowNumbers = (layout) => gridRows(layout).map((m) => Number(m[1] ?? 0));
const numbers1To = (n) => Array.from({ length: n }, (_, k) => k + 1);
const mondays = (n) => Array.from({ length: n }, (_, k) => new Date(Date.UTC(2027, 0, 4 + 7 * k)).toISOString().slice(0, 10));

const legend = 'In the grids: O a day off (shaded), W a work day, W work that runs on across the';

// Printed on each sheet, a week starts a page and one that fits takes one;
// the title, the legend, the week's first Monday, every line of the cycle
// (by the date of its week, which no other line has), its operator, and the
// heading of the last column are on the paper.
for (const [format, landscape] of sheets) {
  const sheet = `${format} ${landscape ? 'landscape' : 'portrait'}`;
  test(`printed on ${sheet}: a week a page, every line and column, the title and the legend`, async () => {
    const records = jsonLines(...agreement, '--format', 'json', depotsFile);
    // The board as it was asked before it took a title, dates and names.
    const plain = await printed(page(`print-${format}-${landscape}-plain.html`, ...agreement, '--format',
      'html', depotsFile), format, landscape);
    assert.equal(plain.length, records.length, `${sheet}: ${plain.length} pages for ${records.length} weeks`);
    pagesOfWeeks(plain, records.map((r) => `${r.label} (${r.source}`));
    assert.ok(plain.every(({ text }) => hasWords(text, "Across the week's end")), `${sheet}: a last column cut`);
    const args = [...agreement, ...dated, '--title', 'Metro Transit', '--format', 'html', depotsFile];
    const file = page(`print-${format}-${landscape}.html`, ...args);
    const pages = await printed(file, format, landscape);
    const weeks = pagesOfWeeks(pages, records.map((r) => `${r.label} (${r.source}`), 'Metro Transit');
    assert.equal(pages.length, records.length, `${sheet}: ${pages.length} pages for ${records.length} weeks`);
    weeks.forEach(([{ text, layout }], i) => {
      const r = records[i].rotation;
      const where = `${sheet} ${records[i].label}`;
      assert.ok(words(text).includes(legend), `${where}: no legend`);
      assert.ok(words(text).includes('the cycle from the week of Monday 2027-01-04'), `${where}: no first Monday`);
      // Every line and the wrap, each by its week's Monday, once.
      assert.deepEqual(rowDates(layout), mondays(r.lines.length + 1), `${where}: the rows on paper`);
      assert.deepEqual(rowNumbers(layout).slice(0, -1), numbers1To(r.lines.length), `${where}: the line numbers`);
      assert.ok(hasWords(text, "Across the week's end"), `${where}: the last column's heading`);
      assert.ok(hasWords(text, 'Operator in the first week'), `${where}: the operators' heading`);
      assert.ok(text.includes(i === 0 ? 'Bob Baker' : 'Cleo Cole'), `${where}: operators`);
      assert.ok(words(text).includes("the roster's positions"), `${where}: the lines are not said to be the positions`);
    });
  });

  test(`printed on ${sheet}: a long cycle goes on over pages with the grid's head, every week starts a page`, async () => {
    const file = page(`long-${format}-${landscape}.html`, '--four', '--rotation', ...dated, '--format', 'html', longFile);
    const records = jsonLines('--four', '--rotation', '--format', 'json', longFile);
    assert.equal(records[0].rotation.lines.length, 60);
    const pages = await printed(file, format, landscape);
    const [long, short] = pagesOfWeeks(pages, records.map((r) => `${r.label} (${r.source}`));
    assert.ok(long.length >= 2, `${sheet}: 60 lines on ${long.length} page`);
    assert.equal(short.length, 1, `${sheet}: the short week`);
    long.forEach(({ text, layout }, p) => {
      assert.match(layout, /Line\s+Week of\s+Mo\s+Tu\s+We\s+Th\s+Fr\s+Sa\s+Su/, `${sheet} page ${p + 1}: no grid head`);
      assert.ok(hasWords(text, "Across the week's end"), `${sheet} page ${p + 1}: no last column`);
    });
    assert.deepEqual(long.flatMap((p) => rowDates(p.layout)), mondays(61), `${sheet}: the rows on paper`);
    assert.deepEqual(long.flatMap((p) => rowNumbers(p.layout)).slice(0, -1), numbers1To(60), `${sheet}: the line numbers`);
  });
}

// The other boards, on every sheet: every week starts a page, and a page
// that starts none goes on with a grid (its head again) or, compared, with
// the other kind of week; laid out at the sheet's width, no table, chart or
// paragraph reaches past the week or over another.
const boards = [['plain', ['--four', '--best']], ['rotation', ['--five', '--rotation']],
  ['rules', ['--four', '--explain', '--cover', '--weekends-off', '1/3']], ['compare', ['--compare', '--explain']]];
for (const [name, args] of boards) {
  test(`the ${name} board on paper: a week starts a page, and nothing is cut or covered`, async () => {
    const file = page(`paper-${name}.html`, ...args, '--format', 'html', weeksFile);
    const records = jsonLines(...args, '--format', 'json', weeksFile);
    for (const [format, landscape] of sheets) {
      const sheet = `${name} on ${format} ${landscape ? 'landscape' : 'portrait'}`;
      const pages = await printed(file, format, landscape);
      const weeks = pagesOfWeeks(pages, records.map((r) => (r.label ? `${r.label} (${r.source}` : `(${r.source}`)));
      weeks.forEach((week, i) => {
        assert.ok(words(week[0].text).includes(legend), `${sheet} week ${i + 1}: no legend`);
        week.slice(1).forEach(({ layout }, p) => assert.match(layout, /Line\s+Mo\s+Tu\s+We|^\s*5-day weeks/,
          `${sheet} week ${i + 1} page ${p + 2} holds no grid`));
      });
      const { tab, context } = await open(file);
      await tab.emulateMedia({ media: 'print' });
      await tab.setViewportSize({ width: contentWidth(format, landscape), height: 1000 });
      const faults = await tab.evaluate(() => {
        const found = [];
        for (const section of document.querySelectorAll('section.week')) {
          const edge = section.getBoundingClientRect().right + 1;
          const boxes = [...section.querySelectorAll('table, svg.chart, p')].map((e) => [e, e.getBoundingClientRect()]);
          for (const [e, b] of boxes) if (b.right > edge) found.push(`${section.id} ${e.tagName}.${e.className} reaches ${b.right - edge + 1}px past`);
          for (const [a, ra] of boxes) for (const [b, rb] of boxes) {
            if (a === b || a.contains(b) || b.contains(a) || a.tagName === 'P' || b.tagName === 'P' && a.tagName === 'P') continue;
            const overlap = Math.min(ra.right, rb.right) - Math.max(ra.left, rb.left) > 1 &&
              Math.min(ra.bottom, rb.bottom) - Math.max(ra.top, rb.top) > 1;
            if (overlap && a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING) {
              found.push(`${section.id}: ${a.tagName}.${a.getAttribute('class')} over ${b.tagName}.${b.getAttribute('class')}`);
            }
          }
        }
        return found;
      });
      await context.close();
      assert.deepEqual(faults, [], sheet);
    }
  });
}

// At a phone's width the page, by its own measure, is no wider than the
// screen: the grid drops the columns its cells already show.
test('at a phone\'s width no board needs sideways scrolling', async () => {
  const cases = [...boards.map(([name, args]) => [name, [...args, weeksFile]]),
    ['agreement', [...agreement, ...dated, '--title', 'Metro Transit', depotsFile]],
    ['long', ['--four', '--rotation', ...dated, longFile]]];
  for (const [name, args] of cases) {
    const file = page(`phone-${name}.html`, ...args.slice(0, -1), '--format', 'html', args.at(-1));
    const { tab, context, problems } = await open(file);
    await tab.setViewportSize({ width: 390, height: 844 });
    const [scroll, inner] = await tab.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    assert.ok(scroll <= inner, `${name}: ${scroll} px wide in ${inner}`);
    assert.deepEqual(problems, []);
    await context.close();
  }
});

test('the page is plain HTML: no script, nothing to fetch', () => {
  const html = run('--five', '--rotation', '--format', 'html', weeksFile);
  assert.doesNotMatch(html, /<script/i);
  assert.doesNotMatch(html, /\b(src|href)\s*=/i);
  assert.doesNotMatch(html, /url\((?!#)/i);
  assert.match(html, /^<!DOCTYPE html>\n/);
  assert.match(html, /<\/html>\n$/);
});
