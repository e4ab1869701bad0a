"use strict";
Live.on(d => {
  const c = d.current;
  document.getElementById("bar").classList.toggle("hidden", !c);
  if (!c) return;
  Live.text("name", c.name);
  const item = [c.itemCode, c.item].filter(Boolean).join(" ");
  Live.text("detail", [c.team, item, c.difficulty ? "DD " + c.difficulty : ""].filter(Boolean).join("  \u2022  "));
  Live.text("points", c.score);
  Live.text("rank", c.rank ? "Rank " + c.rank : "");
});
