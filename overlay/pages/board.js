"use strict";
const BOARD_WIDTH = 32;
const BOARD_LINES = 12;

function centred(text) {
  const t = String(text).trim().slice(0, BOARD_WIDTH);
  const left = Math.floor((BOARD_WIDTH - t.length) / 2);
  return " ".repeat(left) + t;
}

Live.on(d => {
  const lines = (d.board || []).map(l => (l + " ".repeat(BOARD_WIDTH)).slice(0, BOARD_WIDTH));
  while (lines.length < BOARD_LINES) lines.push(" ".repeat(BOARD_WIDTH));
  // An empty board (no board page chosen) would be a black page: say what runs instead.
  if (lines.every(l => l.trim() === "")) {
    const title = d.event && d.event.title ? String(d.event.title).trim() : "";
    lines[Math.floor(BOARD_LINES / 2) - 1] = centred(title || "No board page chosen");
  }
  Live.text("board", lines.join("\n"));
});
