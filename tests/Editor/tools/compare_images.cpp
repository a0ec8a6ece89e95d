// Compares the images in two folders as drawings (tests/support/PixelCompare.h):
//   rdq4_compare_images COMMITTED DRAWN
// Prints each difference and exits 1 when there is one.
#include <QCoreApplication>
#include <QTextStream>

#include "PixelCompare.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: rdq4_compare_images COMMITTED DRAWN\n";
        return 2;
    }
    const QStringList problems = folderDifferences(args.at(1), args.at(2));
    for (const QString& problem : problems)
        err << problem << '\n';
    return problems.isEmpty() ? 0 : 1;
}
