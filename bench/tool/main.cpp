#include <QCoreApplication>
#include <cstdio>

// Command-line measurement tool: `korvane-bench load FILE ...`, `korvane-bench analyze FILE ...`.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "usage: korvane-bench load|analyze FILE [options]\n");
    return 2;
}
