"use strict";
Live.on(d => {
  const lines = (d.board || []).map(l => (l + " ".repeat(32)).slice(0, 32));
  while (lines.length < 12) lines.push(" ".repeat(32));
  Live.text("board", lines.join("\n"));
});
