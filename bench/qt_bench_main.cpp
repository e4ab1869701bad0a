#include <QCoreApplication>
#include <benchmark/benchmark.h>

// The code under measurement uses timers and QObjects, so every benchmark
// runs inside a Qt application object.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
