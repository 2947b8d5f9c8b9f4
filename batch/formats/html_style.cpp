/*
 * Supplies the two constant texts that the board's HTML relies on: a style sheet and a hidden SVG
 * with the hatch pattern. They belong together, as the sheet fills the chart's extras with
 * url(#hatch-extras), which is defined only in the SVG, so a page with such a chart needs both.
 * The class names in the sheet have to match those the sections write.
 */
#include "batch/formats/html_style.h"

namespace batch {

// Returns a view of a string literal, valid for the whole run. Later rules override earlier ones
// of equal weight, so the media blocks must stay after the general rules. The two print blocks
// split at 240 mm: narrower sheets put a second side on a new page, wider ones set the parts of a
// board in two columns and drop the "more" cells. Printing asks for exact colours because browsers
// otherwise tend to leave out backgrounds, and with them the marking of days off.
std::string_view htmlStyleSheet() {
  return R"css(
:root{--ink:#1b1b1b;--line:#8a8a8a;--off:#f4c542;--work:#fff;--worked:#2b5c8a;--cross:#b3261e}
*{box-sizing:border-box}
body{margin:0;padding:1rem 1.5rem;font:14px/1.35 "DejaVu Sans",Arial,sans-serif;color:var(--ink);background:#fff}
h1{font-size:1.5rem;margin:0 0 .25rem}
h2{font-size:1.2rem;margin:0 0 .5rem}
h3{font-size:1rem;margin:.25rem 0}
.legend{margin:.25rem 0 1rem;font-size:.9rem}
.legend .cell{display:inline-block;min-width:1.6em;text-align:center;border:1px solid var(--line)}
.legend .off{background:var(--off);font-weight:bold}
.legend .cross{box-shadow:inset 0 -4px 0 var(--cross)}
.sheet,.week .legend{display:none}
.week{border-top:3px solid var(--ink);padding-top:.75rem;margin-top:1.25rem}
.source{font-weight:normal;color:#444;font-size:.9em}
.board{display:flex;flex-wrap:wrap;gap:1rem 2rem;align-items:flex-start}
.figures-area{display:contents}
.board>div,.figures-area>div{flex:0 1 auto;min-width:0}
.sides{display:flex;flex-wrap:wrap;gap:1rem 2rem}
.sides>.side{flex:1 1 30rem;min-width:0}
table{border-collapse:collapse;margin:0 0 .75rem}
caption{text-align:left;font-weight:bold;padding:0 0 .2rem}
th,td{border:1px solid var(--line);padding:.1rem .4rem;text-align:right}
th[scope=row]{text-align:left;font-weight:normal}
thead th{font-weight:bold;text-align:center}
.grid td.day{text-align:center;width:2.1em}
.grid td.off{background:var(--off);font-weight:bold}
.grid td.cross{box-shadow:inset 0 -4px 0 var(--cross)}
.grid tr.weekend th{border-left:5px double var(--ink)}
.grid tr.wrap th,.grid tr.wrap td{border-top:3px double var(--ink);font-style:italic}
.grid td.text,.grid td.date{text-align:left}
.grid td.date{white-space:nowrap}
h1,h2,.sheet,.grid td.operator{overflow-wrap:anywhere}
.grid caption{max-width:42rem}
.chart{display:block;max-width:22rem;width:100%;height:auto}
.chart text{font:11px "DejaVu Sans",Arial,sans-serif;fill:var(--ink)}
.chart .worked{fill:var(--worked)}
.chart .extras{fill:url(#hatch-extras);stroke:var(--ink);stroke-width:.6}
.chart .runs{stroke:var(--ink);stroke-dasharray:4 3}
.explain,.refused,.summary{max-width:42rem}
.refused{font-weight:bold}
.drawings{position:absolute;width:0;height:0;overflow:hidden}
@media screen and (max-width:40rem){
  body{padding:.5rem;font-size:13px}
  .board,.sides{gap:.5rem}
  .board>div,.figures-area>div,.sides>.side{flex:1 1 100%}
  th,td{padding:.1rem .2rem}
  .grid .more,.grid .across{display:none}
  .grid td.day{width:auto;min-width:1.4em}
  .grid thead th{font-size:.85em}
}
@media print{
  @page{margin:10mm}
  body{padding:0;font-size:8pt}
  *{-webkit-print-color-adjust:exact;print-color-adjust:exact}
  main>h1,main>.legend{display:none}
  .sheet{display:block;margin:0;font-weight:bold;font-size:1.1em}
  .week .legend{display:block;margin:0 0 2mm;font-size:.95em}
  h2{font-size:1.15em;margin:0 0 1mm}
  .week{border-top:none;margin:0;padding:0}
  .week+.week{break-before:page}
  table,svg,p,h2,h3{break-inside:avoid}
  .grid{break-inside:auto}
  .grid tr{break-inside:avoid}
  .grid caption{max-width:none}
  table{margin:0 0 2mm}
  th,td{padding:0 .3em}
  .explain,.refused,.summary{margin:0 0 2mm}
  .board{flex-wrap:wrap;gap:0 5mm}
  .board>.figures-area{display:block;flex:1 1 140mm;columns:65mm;column-gap:5mm}
  .figures-area>div{display:contents}
  .board>.lines{flex:1 1 105mm;min-width:auto}
  .grid td.day{width:1.8em}
  .chart{width:60mm}
  .sides{gap:0 5mm}
  .sides>.side{flex:1 1 120mm}
}
@media print and (max-width:239.9mm){
  .side+.side{break-before:page}
}
@media print and (min-width:240mm){
  .grid .more{display:none}
  .sides .board{display:grid;grid-template-columns:auto auto;align-items:start;gap:0 3mm;font-size:6.5pt}
  .sides .figures-area{display:contents}
  .sides .figures-area>div{display:block}
  .sides .facts,.sides .by-day{grid-column:1}
  .sides .lines{grid-column:2;grid-row:1 / span 2}
  .sides .chart{width:50mm}
}
)css";
}

// Meant to stand once in a page, since an id must be unique and all charts can share the one
// pattern. The sheet shrinks this SVG to nothing instead of using display:none, which can stop
// browsers from painting with a pattern inside it.
std::string_view htmlSharedDrawings() {
  // The tile is 6 by 6 and turned by 45 degrees, which makes the upright line a slanting hatch.
  // The line lies on the tile's left edge, so half of its 2.5 width is cut off. The white rect
  // keeps the gaps between the lines opaque.
  return R"svg(<svg class="drawings" aria-hidden="true" focusable="false"><defs><pattern id="hatch-extras" width="6" height="6" patternUnits="userSpaceOnUse" patternTransform="rotate(45)"><rect width="6" height="6" fill="#fff"/><line x1="0" y1="0" x2="0" y2="6" stroke="#1b1b1b" stroke-width="2.5"/></pattern></defs></svg>)svg";
}

}  // namespace batch
