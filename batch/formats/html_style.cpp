#include "batch/formats/html_style.h"

namespace batch {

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
.week{border-top:3px solid var(--ink);padding-top:.75rem;margin-top:1.25rem}
.source{font-weight:normal;color:#444;font-size:.9em}
.board{display:flex;flex-wrap:wrap;gap:1rem 2rem;align-items:flex-start}
.board>div{flex:0 1 auto;min-width:0}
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
.grid td.text{text-align:left}
.chart{display:block;max-width:22rem;width:100%;height:auto}
.chart text{font:11px "DejaVu Sans",Arial,sans-serif;fill:var(--ink)}
.chart .worked{fill:var(--worked)}
.chart .extras{fill:url(#hatch-extras);stroke:var(--ink);stroke-width:.6}
.chart .runs{stroke:var(--ink);stroke-dasharray:4 3}
.explain,.refused,.summary{max-width:42rem}
.refused{font-weight:bold}
.drawings{position:absolute;width:0;height:0;overflow:hidden}
@media print{
  @page{size:landscape;margin:10mm}
  body{padding:0;font-size:9pt}
  *{-webkit-print-color-adjust:exact;print-color-adjust:exact}
  .week{border-top:none;margin-top:0;padding-top:0}
  h1,.legend{display:none}
  .week+.week{break-before:page}
  table,svg{break-inside:avoid}
  th,td{padding:0 .25em}
  .board{flex-wrap:nowrap;gap:0 6mm}
  .chart{width:70mm}
  .sides{flex-wrap:nowrap;gap:0 6mm}
  .sides>.side{flex:1 1 50%}
  .sides .board{display:grid;grid-template-columns:auto auto;gap:0 2mm;font-size:6.5pt}
  .sides .grid td.day{width:1.7em}
  .sides .board>.facts,.sides .board>.by-day{grid-column:1}
  .sides .board>.lines{grid-column:2;grid-row:1 / span 2}
  .sides .chart{width:50mm}
}
)css";
}

std::string_view htmlSharedDrawings() {
  return R"svg(<svg class="drawings" aria-hidden="true" focusable="false"><defs><pattern id="hatch-extras" width="6" height="6" patternUnits="userSpaceOnUse" patternTransform="rotate(45)"><rect width="6" height="6" fill="#fff"/><line x1="0" y1="0" x2="0" y2="6" stroke="#1b1b1b" stroke-width="2.5"/></pattern></defs></svg>)svg";
}

}  // namespace batch
