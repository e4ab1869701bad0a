#pragma once
// "Video Interface Setup": where update.xml is, the video window's place,
// its fonts and colours. Every change shows on the video window at once.
class QWidget;
class Tavolux;
class OutputTabsWidget;

void RunVideoSetup(Tavolux& app, OutputTabsWidget& tabs, QWidget* parent);
