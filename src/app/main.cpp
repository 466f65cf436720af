// Vellamir, the desktop program: one window that runs the growth model.
#include <QApplication>

#include "application_title.h"
#include "t_form1.h"
#include "window_font.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  vellamir::app::SetDisplayName();
  vellamir::app::RegisterTahoma();
  vellamir::app::TForm1 form;
  form.show();
  return QApplication::exec();
}
