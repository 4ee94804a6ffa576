// The inventory window: the day field, the two imports, the progress bar and
// the picture of the workbook the Excel import expects.

#include "tf_importainventario.h"

#include "aplicacao.h"
#include "datamodule.h"

#include "platform/ui.h"
#include "registers/inventarioimportacao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace app {

TF_ImportaInventario* F_ImportaInventario = nullptr;

namespace {

// The import's progress on the window's bar; pending events run per row.
class TProgressoJanela : public platform::TAcompanhamento {
public:
    // The bar is borrowed from the window; importa creates one such object per run.
    explicit TProgressoJanela(QProgressBar* barra) : m_barra(barra) {}
    void MostraProgresso(int maximo) override {
        // A negative maximo counts as 0. Qt shows a bar with range 0 to 0 as a busy indicator, and
        // AvancaProgresso then leaves it alone.
        m_barra->setRange(0, std::max(0, maximo));
        m_barra->setValue(0);
        m_barra->setVisible(true);
    }
    void AvancaProgresso() override {
        // Extra steps are dropped: with a maximum of 3, a fourth call leaves the bar at 3.
        if (m_barra->value() < m_barra->maximum())
            m_barra->setValue(m_barra->value() + 1);
    }
    void EscondeProgresso() override { m_barra->setVisible(false); }
    // Lets the window repaint during a long import. Clicks and close requests are delivered too,
    // which is why importa disables the buttons and the window checks m_importando before closing.
    void ProcessaEventos() override { platform::ProcessMessages(); }

private:
    QProgressBar* m_barra;
};

} // namespace

// Measures the texts first, then paints a strip of column letters, a title row and an example row,
// with the row numbers at the left. Sizes follow the application's font, so the QApplication must
// already exist.
QPixmap ExemploPlanilhaInventario() {
    const QStringList cabecalho{QStringLiteral("Data"),  QStringLiteral("Código"),     QStringLiteral("Descrição"),
                                QStringLiteral("Custo"), QStringLiteral("Quantidade"), QStringLiteral("Unidade")};
    const QStringList exemplo{QStringLiteral("30/11/2026"), QStringLiteral("1001"), QStringLiteral("ARROZ TIPO 1 5KG"),
                              QStringLiteral("18,90"),      QStringLiteral("40"),   QStringLiteral("UN")};
    const QStringList letras{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                             QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    QFont fonte = QApplication::font();
    const QFontMetrics medida(fonte);
    const int margem = 6;
    // With a text height of 16 pixels, a row takes 16 + 2 * 6 = 28.
    const int alturaLinha = medida.height() + 2 * margem;
    const int larguraNumero = medida.horizontalAdvance(QStringLiteral("00")) + 2 * margem;
    // Each column fits the wider of its title and its example: 30 and 70 pixels give 70 + 12 = 82.
    std::vector<int> larguras;
    for (int c = 0; c < cabecalho.size(); ++c)
        larguras.push_back(
            std::max(medida.horizontalAdvance(cabecalho.at(c)), medida.horizontalAdvance(exemplo.at(c))) + 2 * margem);
    int largura = larguraNumero;
    for (int w : larguras)
        largura += w;
    // The extra pixel holds the closing grid line: with rows of 28 the image is 85 high and the
    // last line lies at y = 84.
    QPixmap imagem(largura + 1, 3 * alturaLinha + 1);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setFont(fonte);
    const QColor cinza(232, 232, 232);
    const QColor linhaGrade(190, 190, 190);
    p.fillRect(0, 0, largura, alturaLinha, cinza);
    p.fillRect(0, 0, larguraNumero, 3 * alturaLinha, cinza);
    // The first entry is empty because the corner above the row numbers carries no text.
    const QStringList numeros{QString(), QStringLiteral("1"), QStringLiteral("2")};
    for (int l = 0; l < 3; ++l)
        p.drawText(QRect(0, l * alturaLinha, larguraNumero, alturaLinha), Qt::AlignCenter, numeros.at(l));
    int x = larguraNumero;
    for (int c = 0; c < cabecalho.size(); ++c) {
        const int w = larguras[static_cast<size_t>(c)];
        p.drawText(QRect(x, 0, w, alturaLinha), Qt::AlignCenter, letras.at(c));
        QFont negrito = fonte;
        negrito.setBold(true);
        p.setFont(negrito);
        p.drawText(QRect(x + margem, alturaLinha, w - 2 * margem, alturaLinha), Qt::AlignVCenter | Qt::AlignLeft,
                   cabecalho.at(c));
        p.setFont(fonte);
        // Custo and Quantidade are aligned to the right, as a spreadsheet shows numbers.
        const bool numero = c == 3 || c == 4;
        p.drawText(QRect(x + margem, 2 * alturaLinha, w - 2 * margem, alturaLinha),
                   Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft), exemplo.at(c));
        x += w;
    }
    // The grid is drawn last so that the grey fills don't cover it. Three rows need four
    // horizontal lines.
    p.setPen(linhaGrade);
    for (int l = 0; l <= 3; ++l)
        p.drawLine(0, l * alturaLinha, largura, l * alturaLinha);
    p.drawLine(0, 0, 0, 3 * alturaLinha);
    x = larguraNumero;
    p.drawLine(x, 0, x, 3 * alturaLinha);
    // Running sums place the lines: a number column of 26 followed by widths 50 and 82 gives lines
    // at 26, 76 and 158.
    for (int w : larguras) {
        x += w;
        p.drawLine(x, 0, x, 3 * alturaLinha);
    }
    return imagem;
}

// Builds the controls only; the picture label stays empty until setVisible fills it.
TF_ImportaInventario::TF_ImportaInventario(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_ImportaInventario"));
    setWindowTitle(QStringLiteral("Importa Inventário Produtos"));
    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    DE_Inicio = new QDateEdit(QDate::currentDate(), this);
    DE_Inicio->setObjectName(QStringLiteral("DE_Inicio"));
    DE_Inicio->setCalendarPopup(true);
    DE_Inicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    linha->addWidget(new QLabel(QStringLiteral("Dia inventário:"), this));
    linha->addWidget(DE_Inicio);
    linha->addStretch();
    layout->addLayout(linha);
    layout->addWidget(new QLabel(QStringLiteral("Exemplo inventário planilha de Excel"), this));
    ImagemExemplo = new QLabel(this);
    ImagemExemplo->setObjectName(QStringLiteral("ImagemExemplo"));
    layout->addWidget(ImagemExemplo);

    auto* botoes = new QHBoxLayout;
    btn_bd = new QPushButton(QStringLiteral("Importar via BD"), this);
    btn_excel = new QPushButton(QStringLiteral("Importar via Excel"), this);
    btn_buscar = new QPushButton(QStringLiteral("Fechar"), this);
    btn_bd->setObjectName(QStringLiteral("btn_bd"));
    btn_excel->setObjectName(QStringLiteral("btn_excel"));
    btn_buscar->setObjectName(QStringLiteral("btn_buscar"));
    for (QPushButton* b : {btn_bd, btn_excel, btn_buscar}) {
        // Keeps Enter in the date field from starting an import.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    layout->addWidget(ProgressBar1);

    connect(btn_buscar, &QPushButton::clicked, this, &QDialog::close);
    connect(btn_excel, &QPushButton::clicked, this, [this] { btn_excelClick(btn_excel); });
    connect(btn_bd, &QPushButton::clicked, this, [this] { btn_bdClick(btn_bd); });
}

// Runs either import with the window locked: the buttons are off and m_importando is set until the
// command has returned or its error has been shown. The command runs synchronously, so the
// importer and the progress object can live on the stack.
template <typename F> void TF_ImportaInventario::importa(F&& comando) {
    // Events handled during an import could lead back here, so a second run is refused while the
    // first is active.
    if (m_importando || !DM)
        return;
    m_importando = true;
    for (QPushButton* b : {btn_bd, btn_excel, btn_buscar})
        b->setEnabled(false);
    try {
        // Called before the importer receives the connection, and inside the try so that its
        // failure is reported like one of the import.
        DM->Restabelece();
        TProgressoJanela progresso(ProgressBar1);
        registers::TImportacaoInventario importacao(DM->conecta.database(), DM->conecta, DM->COD_LOJA, &progresso);
        comando(importacao);
    } catch (const std::exception& e) {
        // An import that throws may not have reached EscondeProgresso, so the bar is hidden here.
        ProgressBar1->setVisible(false);
        MostraExcecao(e);
    }
    // Reached after success and after a reported error alike, so a failed import can be tried
    // again.
    for (QPushButton* b : {btn_bd, btn_excel, btn_buscar})
        b->setEnabled(true);
    m_importando = false;
}

// The day field plays no part here; it is passed on only by btn_bdClick.
void TF_ImportaInventario::btn_excelClick(QObject*) {
    importa([](registers::TImportacaoInventario& i) { i.ImportaExcel(); });
}

void TF_ImportaInventario::btn_bdClick(QObject*) {
    // The day is copied before the run, because the date field stays enabled and could change
    // while events are processed.
    const QDate dia = DE_Inicio->date();
    importa([dia](registers::TImportacaoInventario& i) { i.ImportaBanco(dia); });
}

void TF_ImportaInventario::setVisible(bool visible) {
    // Drawn before the base class shows the window, so its first layout already has room for the
    // picture. Later showings reuse it.
    if (visible && ImagemExemplo->pixmap().isNull())
        ImagemExemplo->setPixmap(ExemploPlanilhaInventario());
    QDialog::setVisible(visible);
}

// Escape arrives here without a close event, so this path needs its own check.
void TF_ImportaInventario::reject() {
    if (!m_importando)
        QDialog::reject();
}

// Covers the window's close button and btn_buscar, which calls close().
void TF_ImportaInventario::closeEvent(QCloseEvent* event) {
    if (m_importando) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace app
