// The report program: reads a report command file (the bare name is looked for in the current
// folder) and shows its pages in a print preview, from which they are printed or saved as PDF.
// A damaged file is reported with its line number and nothing is shown.

#include "editing/ReportScript.h"
#include "reportviewer/ReportPageRenderer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: designer_report FILE [view]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    CReportScript script;
    if (!in || !script.Read(bytes.str())) {
        const QString message = !in ? QString("%1: cannot be read").arg(argv[1])
                                    : QString("%1, line %2: %3")
                                          .arg(argv[1])
                                          .arg(script.ErrorLine())
                                          .arg(QString::fromStdString(script.ErrorText()));
        std::cerr << message.toStdString() << "\n";
        QMessageBox::warning(nullptr, "Rapor", message);
        return 1;
    }
    const CReportPageRenderer renderer(script);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle("Rapor");
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&renderer](QPrinter* target) { renderer.Print(*target); });
    preview.resize(900, 1000);
    preview.exec();
    return 0;
}
