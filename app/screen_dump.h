#pragma once
// A JSON snapshot of every window's controls, for tests, tools and the
// headless run.
#include <QByteArray>

#include <filesystem>
#include <string>

class Tavolux;

QByteArray DumpScreens(const Tavolux& main);
bool WriteScreenDump(const Tavolux& main, const std::filesystem::path& file, std::string* error = nullptr);
