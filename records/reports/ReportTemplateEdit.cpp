// ReportTemplateEdit.cpp - a template opened in its application, made visible, or the application quit.
#include "records/reports/ReportTemplateEdit.h"

#include "platform/office/Dispatch.h"
#include "records/reports/ReportGenerate.h"

// Starts the application that fits the path's extension, opens the file in it and shows the window
// last. Each step after the start needs the one before to succeed, and a failure there quits the
// application.
HRESULT OpenReportTemplate(const std::string& path, const OfficeHost& host) {
    const bool excel = HasReportExtension(path, ".xlsx");
    DispatchPtr app;
    if (const HRESULT hr =
            CreateOfficeApplication(excel ? "Excel.Application" : "Word.Application", host, app);
        hr < 0)
        return hr;
    if (excel) DispatchPutBool(*app, "DisplayAlerts", false);
    DispatchPtr files, file;
    HRESULT hr = DispatchGetObject(excel ? "Workbooks" : "Documents", *app, files);
    if (hr >= 0) hr = DispatchInvokeObject(DISPATCH_METHOD, file, *files, "Open", {path});
    if (hr >= 0) hr = DispatchPutBool(*app, "Visible", true);
    // The instance may still be hidden, so without Quit it could keep running unseen.
    if (hr < 0) DispatchCallMethod(nullptr, "Quit", *app);
    return hr;
}
