// The sheet reader on small workbooks: each case writes one, reads it under
// given regional settings and compares the grid's size, the cells named and
// the per-cell messages, or the refusal of a file that is no workbook.

#include "registersteste.h"

#include "registers/importexcel.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

using registers::EExcelError;
using registers::TGradeTexto;
using registers::TImportExcel;
using testsupport::Parte;
using Partes = std::vector<std::pair<QString, QByteArray>>;

// The column comes before the row, as in TGradeTexto::Cells, and both count from 0;
// libxlsxwriter's calls take the row first. So {3, 9, "5"} is cell D10, which
// worksheet_write_number(ws, 9, 3, 5, ...) writes.
struct Esperada {
    int coluna;
    int linha;
    QString texto;
};

// One workbook and what reading it must give. When `recusa` is set, Grade checks the exception
// only and returns, so the sizes, cells and messages of such a case are not compared; those cases
// give zeros and empty lists there.
struct CasoLeitura {
    const char* nome;
    QLocale local;
    // Writes the workbook at the path it is given; false stops the test at its ASSERT_TRUE before
    // the reader runs.
    std::function<bool(const QString&)> escreve;
    int linhas = 0;
    int colunas = 0;
    std::vector<Esperada> celulas;
    std::vector<const char*> mensagens; // per-cell messages, in order
    // Searched with contains(), so it may be a fragment; nullptr selects the branch that expects
    // the read to succeed.
    const char* recusa = nullptr;       // part of the refusal's message
    // Copied as it stands into the reader. With the default of 0 the cases here still get cells up
    // to column E; with 2, cells past B are left out of the grid and out of its size.
    int colunasLidas = 0;               // TImportExcel::Colunas
};

// GoogleTest finds this overload by argument lookup and uses it in the parameter part of its
// messages; without it a struct that has no printer is shown as a dump of its bytes.
void PrintTo(const CasoLeitura& c, std::ostream* os) {
    *os << c.nome;
}

// Leaves <sheetData> open, so what follows must be rows and must end with kFimPlanilha. The
// encoding declared here is the exact text that AsciiQueDeclaraUtf16Recusada replaces.
const QByteArray kInicioPlanilha = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                                   "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
const QByteArray kFimPlanilha = "</sheetData></worksheet>";
// Opens the shared-text table; a cell with t="s" holds an index into its <si> items, counted from
// 0.
const QByteArray kInicioTextos = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                                 "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
const QByteArray kFimTextos = "</sst>";

// The parts of a minimal workbook written by hand, with these sheet and
// shared-text parts (each written whole, from its pieces; no shared texts
// when they are empty).
std::vector<testsupport::ParteEmPedacos> PastaEmPedacos(std::vector<testsupport::PedacoTeste> planilha,
                                                        std::vector<testsupport::PedacoTeste> textos = {}) {
    // The chain a reader has to follow: the root relationships name the workbook part, the
    // workbook names the sheet by r:id, and the workbook's own relationships turn rId1 into
    // worksheets/plan.xml. That sheet name is deliberate input for the tests: the refusals of
    // PastaLimitada cite the part as xl/worksheets/plan.xml.
    std::vector<testsupport::ParteEmPedacos> p{
        {QStringLiteral("[Content_Types].xml"),
         {{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
           "ContentType=\"application/xml\"/></Types>"}}},
        {QStringLiteral("_rels/.rels"),
         {{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
           "Target=\"xl/workbook.xml\"/></Relationships>"}}},
        {QStringLiteral("xl/workbook.xml"),
         {{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
           "name=\"Plan1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"}}},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         {{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
           "Target=\"worksheets/plan.xml\"/><Relationship Id=\"rId2\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
           "Target=\"sharedStrings.xml\"/></Relationships>"}}},
        {QStringLiteral("xl/worksheets/plan.xml"), std::move(planilha)},
    };
    // The relationship rId2 is declared in either case, so a workbook without shared texts points
    // to a part that is not in the archive. Cases such as EspacosEntreLinhas expect that to be
    // read without complaint.
    if (!textos.empty())
        p.emplace_back(QStringLiteral("xl/sharedStrings.xml"), std::move(textos));
    return p;
}

// The same with this sheet XML inside <sheetData> and these string items,
// as parts held whole that a case may change.
Partes PastaManual(const QByteArray& planilha, const QByteArray& textos = QByteArray()) {
    // Only the first piece of each part is taken. That loses nothing here because the parts built
    // by the call below have one piece each; passing a sheet of several pieces through this loop
    // would drop the rest. Empty `textos` gives no shared-text part at all, not an empty table.
    Partes p;
    for (const auto& [nome, pedacos] : PastaEmPedacos(
             {{kInicioPlanilha + planilha + kFimPlanilha}},
             textos.isEmpty() ? std::vector<testsupport::PedacoTeste>{}
                              : std::vector<testsupport::PedacoTeste>{{kInicioTextos + textos + kFimTextos}}))
        p.emplace_back(nome, pedacos.front().bytes);
    return p;
}

// Opening with WriteOnly truncates a file that exists, which MudaBytes depends on when the new
// content is shorter. A short write counts as failure.
bool Escreve(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// Rewrites a finished file through memory: the whole content is read, `muda` alters it in place,
// and the result replaces the file. False when the file cannot be read or written back.
bool MudaBytes(const QString& caminho, const std::function<void(QByteArray&)>& muda) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray b = f.readAll();
    // Closed before Escreve opens the same path again for writing through its own QFile.
    f.close();
    muda(b);
    return Escreve(caminho, b);
}

// The format belongs to the workbook, which frees it when it is closed, so the caller must not.
// Each call adds a new format, even for a code already used.
lxw_format* Formato(lxw_workbook* wb, const char* codigo) {
    lxw_format* f = workbook_add_format(wb);
    format_set_num_format(f, codigo);
    return f;
}

// The lambdas run later, inside each test, so what they need is captured by value or not at all.
// Expected texts depend on the locale in the case's second field, not on the machine's settings.
std::vector<CasoLeitura> Casos() {
    // Taken once and copied into the cases; Grade puts the case's copy in force with a Regional
    // object while it reads.
    const QLocale ptBr = registersteste::PtBr();
    const QLocale enUs = registersteste::EnUs();
    // Numbers and dates: a plain number, a sum that is not exact in binary,
    // a large and a negative number; dates of a custom and a built-in format,
    // the first serials of the 1900 system (before and after its 29 February).
    const auto numerosEDatas = [](const QString& caminho) {
        // Two cases share this writer and differ only in locale, so the same stored numbers must
        // come out as "1234,5" and "31/01/2024" in one and as "1234.5" and "1/31/2024" in the
        // other.
        return testsupport::EscrevePlanilha(caminho, [](lxw_workbook* wb, lxw_worksheet* ws) {
            // Expected as "1234,5" under pt-BR: the decimal separator follows the locale, but no
            // thousands separator is put in.
            worksheet_write_number(ws, 0, 0, 1234.5, nullptr);
            // The sum is 0.30000000000000004 in binary floating point, and the grid must show
            // "0,3"; a conversion with the full 17 digits would fail here.
            worksheet_write_number(ws, 0, 1, 0.1 + 0.2, nullptr);
            // Expected as "1E20", in exponent form with neither a plus sign nor the twenty zeros.
            worksheet_write_number(ws, 0, 2, 1e20, nullptr);
            worksheet_write_number(ws, 0, 3, -2.5, nullptr);
            lxw_datetime d{2024, 1, 31, 0, 0, 0};
            worksheet_write_datetime(ws, 1, 0, &d, Formato(wb, "dd/mm/yyyy"));
            lxw_format* embutido = workbook_add_format(wb);
            // Index 14 is one of the format's built-in date formats, for which the workbook need
            // not carry a format text. The reader has to know it as a date by its number, not by
            // looking for letters such as "d" or "y".
            format_set_num_format_index(embutido, 14);
            worksheet_write_datetime(ws, 1, 1, &d, embutido);
            // Serial 1 must give 01/01/1900. Counting days from 30/12/1899, which suits serials
            // from 61 on, would give 31/12/1899, so serials before the fictitious 29 February 1900
            // (number 60) need one day more.
            worksheet_write_number(ws, 1, 2, 1, embutido);
            // Serial 61 is the first after the fictitious day: 30/12/1899 plus 61 days is
            // 01/03/1900, with no correction. Together with serial 1 it pins both sides of the
            // change.
            worksheet_write_number(ws, 1, 3, 61, embutido);
            // A number in a format with "d" only inside quotes is no date.
            worksheet_write_number(ws, 1, 4, 7, Formato(wb, "0 \"dias\""));
        });
    };
    return {
        {"UltimaCelulaD10DaDezLinhasQuatroColunas",
         ptBr,
         [](const QString& caminho) {
             // Only A1 and D10 are written, yet the grid must have 10 rows and 4 columns: its size
             // comes from the furthest row and column used, and the cells between are empty texts.
             return testsupport::EscrevePlanilha(caminho, [](lxw_workbook*, lxw_worksheet* ws) {
                 worksheet_write_string(ws, 0, 0, "Data", nullptr);
                 worksheet_write_number(ws, 9, 3, 5, nullptr);
             });
         },
         10,
         4,
         {{0, 0, "Data"}, {3, 9, "5"}, {1, 0, ""}, {0, 9, ""}},
         {},
         nullptr},
        {"TextosCompartilhadosERicos",
         ptBr,
         [](const QString& caminho) {
             // The same text in A1 and A2 goes through the shared-text table, and the rich text in
             // B1 has two runs that must be joined with no separator: "Feijão " and "carioca" give
             // "Feijão carioca".
             return testsupport::EscrevePlanilha(caminho, [](lxw_workbook* wb, lxw_worksheet* ws) {
                 worksheet_write_string(ws, 0, 0, "Açúcar cristal", nullptr);
                 lxw_format* negrito = workbook_add_format(wb);
                 format_set_bold(negrito);
                 lxw_rich_string_tuple a{negrito, const_cast<char*>("Feijão ")};
                 lxw_rich_string_tuple b{nullptr, const_cast<char*>("carioca")};
                 // The null pointer at the end is how worksheet_write_rich_string finds the end of
                 // the runs; without it the call would read past the array.
                 lxw_rich_string_tuple* rico[] = {&a, &b, nullptr};
                 worksheet_write_rich_string(ws, 0, 1, rico, nullptr);
                 worksheet_write_string(ws, 1, 0, "Açúcar cristal", nullptr);
             });
         },
         2,
         2,
         {{0, 0, "Açúcar cristal"}, {1, 0, "Feijão carioca"}, {0, 1, "Açúcar cristal"}},
         {},
         nullptr},
        {"TextosEmLinhaDaMemoriaConstante",
         ptBr,
         [](const QString& caminho) {
             // The case is named for libxlsxwriter's constant-memory mode, in which strings are
             // stored in the cells themselves and not in the shared table, so the reader has to
             // take both forms. In that mode a row is written out once the next one starts, so
             // rows must be filled in increasing order.
             return testsupport::EscrevePlanilha(
                 caminho,
                 [](lxw_workbook*, lxw_worksheet* ws) {
                     worksheet_write_string(ws, 0, 0, "Óleo de soja", nullptr);
                     worksheet_write_number(ws, 1, 1, 2.75, nullptr);
                 },
                 true);
         },
         2,
         2,
         {{0, 0, "Óleo de soja"}, {1, 1, "2,75"}},
         {},
         nullptr},
        {"NumeroEDataEmPtBr",
         ptBr,
         numerosEDatas,
         2,
         5,
         {{0, 0, "1234,5"},
          {1, 0, "0,3"},
          {2, 0, "1E20"},
          {3, 0, "-2,5"},
          {0, 1, "31/01/2024"},
          {1, 1, "31/01/2024"},
          {2, 1, "01/01/1900"},
          {3, 1, "01/03/1900"},
          {4, 1, "7"}},
         {},
         nullptr},
        {"NumeroEDataComPontoDecimal",
         enUs,
         numerosEDatas,
         2,
         5,
         {{0, 0, "1234.5"}, {1, 0, "0.3"}, {3, 0, "-2.5"}, {0, 1, "1/31/2024"}, {2, 1, "1/1/1900"}},
         {},
         nullptr},
        {"DataEHora",
         ptBr,
         [](const QString& caminho) {
             // The text follows the stored value, not the layout of the cell's format: with
             // "dd/mm/yyyy hh:mm" the first cell still shows its seconds, 10:30:15, and the
             // second, at midnight, shows the date alone.
             return testsupport::EscrevePlanilha(caminho, [](lxw_workbook* wb, lxw_worksheet* ws) {
                 lxw_format* f = Formato(wb, "dd/mm/yyyy hh:mm");
                 lxw_datetime comHora{2024, 1, 31, 10, 30, 15};
                 lxw_datetime meiaNoite{2024, 2, 29, 0, 0, 0};
                 worksheet_write_datetime(ws, 0, 0, &comHora, f);
                 worksheet_write_datetime(ws, 0, 1, &meiaNoite, f);
                 // Brackets are skipped: a colour alone makes no date.
                 worksheet_write_number(ws, 0, 2, 3, Formato(wb, "[Red]0"));
                 // 0.75 of a day is 18:00:00. A serial below 1 is shown on 30/12/1899, the day
                 // zero of the count, without the extra day that serial 1 gets in the cases above.
                 worksheet_write_number(ws, 0, 3, 0.75, Formato(wb, "[h]:mm"));
             });
         },
         1,
         4,
         {{0, 0, "31/01/2024 10:30:15"}, {1, 0, "29/02/2024"}, {2, 0, "3"}, {3, 0, "30/12/1899 18:00:00"}},
         {},
         nullptr},
        {"FormulasPeloValorGuardadoELogicos",
         ptBr,
         [](const QString& caminho) {
             // The last argument of the formula calls is the result stored beside the formula. The
             // reader returns that result and calculates nothing: "7" and "UND" are what the file
             // holds. Logical values come out as "True" and "False", in English also under pt-BR.
             return testsupport::EscrevePlanilha(caminho, [](lxw_workbook*, lxw_worksheet* ws) {
                 worksheet_write_formula_num(ws, 0, 0, "=2*3.5", nullptr, 7);
                 worksheet_write_formula_str(ws, 0, 1, "=\"UN\"&\"D\"", nullptr, "UND");
                 worksheet_write_boolean(ws, 0, 2, 1, nullptr);
                 worksheet_write_boolean(ws, 0, 3, 0, nullptr);
             });
         },
         1,
         4,
         {{0, 0, "7"}, {1, 0, "UND"}, {2, 0, "True"}, {3, 0, "False"}},
         {},
         nullptr},
        {"Sistema1904",
         ptBr,
         [](const QString& caminho) {
             // The workbook is first written complete and then altered; && keeps that order and
             // skips the change when the writing failed.
             return testsupport::EscrevePlanilha(caminho,
                                                 [](lxw_workbook* wb, lxw_worksheet* ws) {
                                                     lxw_format* f = Formato(wb, "dd/mm/yyyy");
                                                     // In the 1904 system serial 0 is 01/01/1904 itself,
                                                     // and there is no fictitious leap day to correct.
                                                     worksheet_write_number(ws, 0, 0, 0, f);
                                                     // 1904 is a leap year, so 366 days after 01/01/1904
                                                     // is 01/01/1905.
                                                     worksheet_write_number(ws, 0, 1, 366, f);
                                                 }) &&
                    testsupport::MudaPartes(caminho, [](Partes& p) {
                        QByteArray& wb = Parte(p, QStringLiteral("xl/workbook.xml"));
                        // Adds the attribute to the existing <workbookPr element. The serials in
                        // the sheet stay as written; only the day they count from changes.
                        wb.replace("<workbookPr", "<workbookPr date1904=\"1\"");
                    });
         },
         1,
         2,
         {{0, 0, "01/01/1904"}, {1, 0, "01/01/1905"}},
         {},
         nullptr},
        {"PrimeiraPlanilhaForaDoSheet1",
         ptBr,
         [](const QString& caminho) {
             // The sheet to read is the first in the workbook's list, wherever its part lies and
             // whatever its name is. A reader that opened xl/worksheets/sheet1.xml directly would
             // return "segunda" in place of "primeira".
             return testsupport::EscrevePlanilha(caminho,
                                                 [](lxw_workbook* wb, lxw_worksheet* ws) {
                                                     worksheet_write_string(ws, 0, 0, "segunda", nullptr);
                                                     lxw_worksheet* outra = workbook_add_worksheet(wb, "Contagem");
                                                     worksheet_write_string(outra, 0, 0, "primeira", nullptr);
                                                     worksheet_write_string(outra, 2, 1, "fim", nullptr);
                                                 }) &&
                    testsupport::MudaPartes(caminho, [](Partes& p) {
                        // The second sheet's part gets another name, an
                        // absolute target, and the first place in the order.
                        for (auto& [nome, conteudo] : p)
                            if (nome == QLatin1String("xl/worksheets/sheet2.xml"))
                                nome = QStringLiteral("xl/worksheets/contagem.xml");
                        QByteArray& rels = Parte(p, QStringLiteral("xl/_rels/workbook.xml.rels"));
                        // The leading slash makes the target absolute, counted from the root of
                        // the package, while the other relationships are relative to xl/. Both
                        // forms must lead to the part's name.
                        rels.replace("worksheets/sheet2.xml", "/xl/worksheets/contagem.xml");
                        QByteArray& wb = Parte(p, QStringLiteral("xl/workbook.xml"));
                        // The sheets stand in the order they were added, so i comes before j. The
                        // removal at j therefore leaves i valid, and the element cut out can be
                        // inserted there.
                        const qsizetype i = wb.indexOf("<sheet name=\"Inventario\"");
                        const qsizetype j = wb.indexOf("<sheet name=\"Contagem\"");
                        // Adding 2 steps over the "/>" itself, so the slice from j to fim is the
                        // complete <sheet .../> element.
                        const qsizetype fim = wb.indexOf("/>", j) + 2;
                        const QByteArray contagem = wb.mid(j, fim - j);
                        wb.remove(j, fim - j);
                        wb.insert(i, contagem);
                    });
         },
         3,
         2,
         {{0, 0, "primeira"}, {1, 2, "fim"}},
         {},
         nullptr},
        {"CelulaDeErroFicaVaziaEAsOutrasSeguem",
         ptBr,
         [](const QString& caminho) {
             // Traced through the sheet: A1 is an error and stays empty without a message; the
             // cell without "r" after B1 lands in C1 and shows shared text 0, "caixa"; the row
             // without "r" becomes row 2. In A2 the runs join to "Arroz tipo 1" and "ARO" is left
             // out; in C2 the escape _x000D_ becomes one carriage return. B2 is absent and reads
             // as empty.
             return testsupport::EscreveZip(
                 caminho, PastaManual(
                              // An error value; a cell and a row without "r" follow the
                              // previous ones; a phonetic run is not part of the text.
                              "<row r=\"1\"><c r=\"A1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"B1\"><v>4</v></c>"
                              "<c t=\"s\"><v>0</v></c></row>"
                              "<row><c r=\"A2\" t=\"inlineStr\"><is><r><t>Arroz</t></r><r><t xml:space=\"preserve\"> "
                              "tipo 1</t></r><rPh sb=\"0\" eb=\"1\"><t>ARO</t></rPh></is></c>"
                              "<c r=\"C2\" t=\"str\"><v>linha_x000D_2</v></c></row>",
                              "<si><t>caixa</t></si>"));
         },
         2,
         3,
         {{0, 0, ""}, {1, 0, "4"}, {2, 0, "caixa"}, {0, 1, "Arroz tipo 1"}, {1, 1, ""}, {2, 1, "linha\r2"}},
         {},
         nullptr},
        {"TextoCompartilhadoInexistenteEncerraALeitura",
         ptBr,
         [](const QString& caminho) {
             // The table has one text, so index 99 of cell B2 has nothing to point to. The good
             // cell in row 1 does not save the read: the exception ends it, and the message counts
             // row and column from 1, hence 2/2.
             return testsupport::EscreveZip(caminho, PastaManual("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                                                 "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>99</v></c></row>",
                                                                 "<si><t>caixa</t></si>"));
         },
         0,
         0,
         {},
         {},
         "Erro na linha e coluna: 2/2\n\nReferência a um texto compartilhado que não existe: \"99\""},
        {"NumeroMalformadoEncerraALeitura",
         ptBr,
         [](const QString& caminho) {
             // D3 is reported as 3/4, row before column. Unlike a cell that holds an Excel error,
             // a number that cannot be parsed stops the whole read.
             return testsupport::EscreveZip(caminho, PastaManual("<row r=\"3\"><c r=\"D3\"><v>1,5x</v></c></row>"));
         },
         0,
         0,
         {},
         {},
         "Erro na linha e coluna: 3/4\n\nValor numérico inválido: \"1,5x\""},
        {"ValorInvalidoCitadoPelos40PrimeirosCaracteres",
         ptBr,
         [](const QString& caminho) {
             // The value has 1,000 characters and the message quotes 40 of them followed by an
             // ellipsis, so a damaged cell cannot flood the text shown to the user.
             return testsupport::EscreveZip(caminho, PastaManual("<row r=\"1\"><c r=\"B1\" t=\"b\"><v>" +
                                                                 QByteArray(1000, 'x') + "</v></c></row>"));
         },
         0,
         0,
         {},
         {},
         "Erro na linha e coluna: 1/2\n\nValor lógico inválido: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…\""},
        {"SoAsColunasLidasSaoGuardadas",
         ptBr,
         [](const QString& caminho) {
             // Past column B nothing is read: not even a text index that does not exist.
             return testsupport::EscreveZip(
                 caminho, PastaManual("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"D1\" t=\"s\"><v>99</v></c>"
                                      "<c r=\"XFD1\"><v>3</v></c></row><row r=\"2\"><c r=\"B2\"><v>2</v></c></row>"
                                      "<row r=\"9\"><c r=\"C9\"><v>5</v></c></row>"));
         },
         2,
         2,
         {{0, 0, "1"}, {1, 1, "2"}, {2, 0, ""}},
         {},
         nullptr,
         2},
        {"EspacosEntreElementosDescartadosTextosMantidos",
         ptBr,
         [](const QString& caminho) {
             // Whitespace and stray text between elements is dropped; a text's own
             // blanks, a comment holding ">" and a CDATA section inside a text stay.
             return testsupport::EscreveZip(
                 caminho,
                 PastaManual(
                     "\r\n  <row r=\"1\">\n\t<c r=\"A1\" t=\"inlineStr\">\n  <is>\n   <t xml:space=\"preserve\">"
                     "  a  b  </t>\n  </is>\n</c> solto <c r=\"B1\">\n <v> 12 </v>\n</c>\n</row>\n"
                     "<!-- a > b --><row r=\"2\"><c r=\"A2\" t=\"s\">  <v>0</v>  </c>"
                     "<c r=\"B2\" t=\"inlineStr\"><is><t>x<!-- > --> <![CDATA[<y> ]]></t></is></c></row>\n\n",
                     "\n <si>\n  <t xml:space=\"preserve\">   </t>\n </si>\n"));
         },
         2,
         2,
         {{0, 0, "  a  b  "}, {1, 0, "12"}, {0, 1, "   "}, {1, 1, "x <y> "}},
         {},
         nullptr},
        {"CelulaAlemDaColunaXfdRecusada",
         ptBr,
         [](const QString& caminho) {
             // XFD is column 16,384, the last of the format, so XFE is the first one past it. The
             // refusal names the row and the limit.
             return testsupport::EscreveZip(caminho, PastaManual("<row r=\"4\"><c r=\"XFE4\"><v>1</v></c></row>"));
         },
         0,
         0,
         {},
         {},
         "planilha grande demais (a linha 4 tem uma célula além da coluna XFD, o limite de 16.384 colunas)"},
        {"CelulasSemReferenciaAlemDaColunaXfdRecusadas",
         ptBr,
         [](const QString& caminho) {
             // The second cell has no reference and follows XFD1, so its position, counted on from
             // the previous cell, is column 16,385. The limit has to hold for counted positions as
             // well as for written ones.
             QByteArray linha = "<row r=\"1\"><c r=\"XFD1\"><v>1</v></c>";
             linha += "<c><v>2</v></c></row>";
             return testsupport::EscreveZip(caminho, PastaManual(linha));
         },
         0,
         0,
         {},
         {},
         "planilha grande demais (a linha 1 tem uma célula além da coluna XFD"},
        {"ElementosAninhadosDemaisRecusados",
         ptBr,
         [](const QString& caminho) {
             // The 100 elements are properly closed, so the XML is well formed and only its depth,
             // past the limit of 64, is the reason for the refusal.
             return testsupport::EscreveZip(caminho, PastaManual("<row r=\"1\"><c r=\"A1\"><v>1</v></c>" +
                                                                 QByteArray("<x>").repeated(100) +
                                                                 QByteArray("</x>").repeated(100) + "</row>"));
         },
         0,
         0,
         {},
         {},
         "aninha mais de 64 níveis de elementos"},
        {"ArquivoXlsAntigoRecusado",
         ptBr,
         [](const QString& caminho) {
             // Grade saves each case under the name planilha.xlsx, so this file, the CSV text
             // below and the archive without a workbook can only be recognised by their content.
             // The 8 bytes given and 504 zeros make 512 bytes.
             return Escreve(caminho, QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
         },
         0,
         0,
         {},
         {},
         "não é uma pasta de trabalho do Excel no formato .xlsx"},
        {"ArquivoCsvRecusado",
         ptBr,
         [](const QString& caminho) { return Escreve(caminho, "Data;Codigo\n31/01/2024;1001\n"); },
         0,
         0,
         {},
         {},
         "não é uma pasta de trabalho do Excel no formato .xlsx"},
        {"ZipCortadoRecusado",
         ptBr,
         [](const QString& caminho) {
             // A ZIP archive keeps its directory at the end, so keeping the first 60% loses it: of
             // 6,000 bytes, 3,600 would remain. The start still looks like a ZIP, and the expected
             // message speaks of damage, not of another kind of file.
             return testsupport::EscreveInventario(caminho, {{2024, 1, 31, "1", "A", 1, 1, "UN"}}) &&
                    MudaBytes(caminho, [](QByteArray& b) { b.truncate(b.size() * 6 / 10); });
         },
         0,
         0,
         {},
         {},
         "danificada"},
        {"PlanilhaComDadosDanificadosRecusada",
         ptBr,
         [](const QString& caminho) {
             // Here the archive's directory stays whole, so the file opens and the damage only
             // shows when the sheet's data are unpacked and checked.
             return testsupport::EscreveInventario(caminho, {{2024, 1, 31, "1", "A", 1, 1, "UN"}}) &&
                    MudaBytes(caminho, [](QByteArray& b) {
                        // Inside the sheet's compressed data, after its local header.
                        const qsizetype i = b.indexOf("xl/worksheets/sheet1.xml") + 24;
                        // The 24 added above is the length of the part's name, so i is the first
                        // byte after it, and the 40 bytes from i + 20 to i + 59 are changed. An
                        // XOR with a value other than zero alters each byte it touches, whatever
                        // it was; the second condition keeps a small file from being overrun.
                        for (qsizetype k = i + 20; k < i + 60 && k < b.size(); ++k)
                            b[k] = static_cast<char>(b[k] ^ 0x5A);
                    });
         },
         0,
         0,
         {},
         {},
         "danificada"},
        {"ZipSemPastaDeTrabalhoRecusado",
         ptBr,
         [](const QString& caminho) {
             // A sound archive that simply holds no workbook gets the same message as a file that
             // is no archive at all.
             return testsupport::EscreveZip(caminho, {{QStringLiteral("leia-me.txt"), "texto"}});
         },
         0,
         0,
         {},
         {},
         "não é uma pasta de trabalho do Excel no formato .xlsx"},
        {"PastaDeTrabalhoSemPlanilhaRecusada",
         ptBr,
         [](const QString& caminho) {
             Partes p = PastaManual("");
             // The text replaced must match the <sheet> element written by PastaEmPedacos
             // character for character: replace() does nothing when it finds no match, and the
             // workbook would then keep its sheet and be read.
             Parte(p, QStringLiteral("xl/workbook.xml"))
                 .replace("<sheet name=\"Plan1\" sheetId=\"1\" r:id=\"rId1\"/>", "");
             return testsupport::EscreveZip(caminho, p);
         },
         0,
         0,
         {},
         {},
         "não tem nenhuma planilha"},
    };
}

// Adds nothing to the base; it gives TEST_P and the instantiation below a common name.
class LeituraPlanilha : public ::testing::TestWithParam<CasoLeitura> {};

// Runs one case from writing to comparison. The file is written first, then the locale is set,
// then the reader fills a grid that already has content; from there the case goes to the refusal
// branch or to the comparison of size, cells and messages.
TEST_P(LeituraPlanilha, Grade) {
    const CasoLeitura& c = GetParam();
    testsupport::ScriptedUI& ui = testsupport::ScriptedUI::current();
    // The scripted interface is shared by the tests of the process, so texts left by an earlier
    // one would otherwise be compared with this case's messages.
    ui.reset();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("planilha.xlsx"));
    ASSERT_TRUE(c.escreve(caminho));
    // Kept in a named object so that it lasts until the end of the test; a temporary would be gone
    // before the read, and the numbers and dates would be formatted after its end.
    const registersteste::Regional regional(c.local);
    TImportExcel leitor;
    leitor.ExcelFile = caminho;
    leitor.Colunas = c.colunasLidas;
    TGradeTexto grade;
    // Leftover content the read must discard. No accepted case is as wide as eight columns, so a
    // size still counted from this cell would fail the comparisons below.
    grade.SetCells(7, 7, QStringLiteral("de antes"));
    if (c.recusa) {
        try {
            leitor.ExcelParaStringGrid(grade);
            // Reached only when the read returned without an exception; without this line a file
            // wrongly accepted would pass the case silently.
            ADD_FAILURE() << "o arquivo devia ser recusado";
        } catch (const EExcelError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.recusa))) << e.message().toStdString();
            // A cell's error names its row and column; the others the file.
            EXPECT_TRUE(e.message().contains(QStringLiteral("planilha.xlsx")) ||
                        e.message().startsWith(QStringLiteral("Erro na linha e coluna: ")))
                << e.message().toStdString();
            // A refusal is reported by the exception alone: nothing may have been shown through
            // the interface as well.
            EXPECT_TRUE(ui.texts().isEmpty());
        }
        // The state of the grid after a refusal is not checked, so these tests promise nothing
        // about it.
        return;
    }
    ASSERT_TRUE(leitor.ExcelParaStringGrid(grade));
    EXPECT_EQ(grade.RowCount(), c.linhas);
    EXPECT_EQ(grade.ColCount(), c.colunas);
    for (const Esperada& e : c.celulas)
        EXPECT_EQ(grade.Cells(e.coluna, e.linha), e.texto) << e.coluna << "," << e.linha;
    QStringList mensagens;
    for (const char* m : c.mensagens)
        mensagens << QString::fromUtf8(m);
    // Compares the whole list, so an extra message fails as much as a missing one. An empty
    // `mensagens` means the read must be silent, also in the case with an error cell.
    EXPECT_EQ(ui.texts(), mensagens);
}

// The case's name becomes part of the test's name, where GoogleTest accepts only ASCII letters,
// digits and underscores, and no repetition. A new case must follow that, or the suite is not
// registered.
INSTANTIATE_TEST_SUITE_P(Casos, LeituraPlanilha, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<CasoLeitura>& i) { return std::string(i.param.nome); });

// The progress advances once per sheet row and ends at the grid's row count.
class ProgressoContado : public platform::TAcompanhamento {
public:
    // Each maximum is kept in order because the reader may announce more than one; the test relies
    // on the last alone.
    void MostraProgresso(int maximo) override { maximos.push_back(maximo); }
    void AvancaProgresso() override { ++avancos; }
    void ProcessaEventos() override { ++eventos; }
    std::vector<int> maximos;
    int avancos = 0;
    int eventos = 0;
};

// Two items under a heading row give three sheet rows, and so three steps, three rounds of event
// handling and a final maximum of 3.
TEST(LeituraPlanilhaProgresso, UmPassoPorLinhaEMaximoFinalDaGrade) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("p.xlsx"));
    ASSERT_TRUE(testsupport::EscreveInventario(
        caminho, {{2024, 1, 31, "1", "A", 1, 2, "UN"}, {2024, 1, 31, "2", "B", 3, 4, "CX"}}));
    TImportExcel leitor;
    leitor.ExcelFile = caminho;
    TGradeTexto grade;
    ProgressoContado p;
    ASSERT_TRUE(leitor.ExcelParaStringGrid(grade, &p));
    EXPECT_EQ(grade.RowCount(), 3);
    EXPECT_EQ(p.avancos, 3);
    EXPECT_EQ(p.eventos, 3);
    // Must stop the test when nothing was announced: back() on an empty vector is undefined.
    ASSERT_FALSE(p.maximos.empty());
    EXPECT_EQ(p.maximos.back(), 3);
}

// The real peak of the process's memory while a read runs: freed memory is
// handed back to the system, the kernel's high-water mark of resident memory
// (VmHWM) is reset, and read again when the read is over. A reader that held
// a whole value or token for an instant shows in it.
class PicoDeMemoria {
public:
    // The order matters. Freed pages still resident would be reused by the reader without raising
    // the mark and would hide its growth, so they are returned first; then the mark is reset, and
    // last the new starting point is read. It relies on glibc and on Linux's /proc.
    PicoDeMemoria() {
        malloc_trim(0);
        // Writing "5" to clear_refs resets the peak of resident memory to its present size. The
        // stream is buffered, so the character reaches the kernel by fclose at the latest, which
        // is why the file is closed before m_inicio is read.
        std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
        EXPECT_TRUE(f && std::fputs("5", f) >= 0) << "o pico de memória não pôde ser zerado";
        if (f)
            std::fclose(f);
        m_inicio = marcaMaxima();
    }
    // Bytes by which the peak rose since construction. The comparison guards the unsigned
    // subtraction, which would wrap to an enormous number if the second reading were lower.
    size_t Crescimento() const {
        const size_t agora = marcaMaxima();
        return agora > m_inicio ? agora - m_inicio : 0;
    }

private:
    // The line looks like "VmHWM:    12345 kB". Six characters are the label; after trimming, the
    // first word is 12345, and times 1024 it gives 12,641,280 bytes. Returns 0 when the file
    // cannot be opened or has no such line.
    static size_t marcaMaxima() {
        QFile f(QStringLiteral("/proc/self/status"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& linha : f.readAll().split('\n'))
            if (linha.startsWith("VmHWM:"))
                return linha.mid(6).trimmed().split(' ').front().toULongLong() * 1024;
        return 0;
    }
    size_t m_inicio = 0;
};

// `linhas` has two uses in the test: it is the row count expected, and also the value expected in
// column A of the last row, so a new case must number its last row that way.
struct CasoMemoria {
    const char* nome;
    std::function<bool(const QString&)> escreve;
    int linhas; // of the grid
};

void PrintTo(const CasoMemoria& c, std::ostream* os) {
    *os << c.nome;
}

class MemoriaDaLeitura : public ::testing::TestWithParam<CasoMemoria> {};

// What the inventory reads of a sheet stays small however the sheet is laid
// out: a value in the last column of 20,000 rows (16,384 cells a row were it
// kept), 32 MB of whitespace between two rows.
TEST_P(MemoriaDaLeitura, CresceMenosDe16MB) {
    // The workbook is written before the peak is reset, so the memory its writer used, which for
    // the whitespace case includes the 32 MB held whole, does not count against the reader.
    const CasoMemoria& c = GetParam();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("grande.xlsx"));
    ASSERT_TRUE(c.escreve(caminho));
    TImportExcel leitor;
    leitor.ExcelFile = caminho;
    // Limits the read to columns A to F, so the values in XFD are passed over and must not widen
    // the grid.
    leitor.Colunas = 6;
    TGradeTexto grade;
    const PicoDeMemoria pico;
    ASSERT_TRUE(leitor.ExcelParaStringGrid(grade));
    EXPECT_EQ(grade.RowCount(), c.linhas);
    // The last row's column A holds the row's own number, 20000 or 2. Finding it shows that the
    // reader got to the end and did not stay small by stopping early.
    EXPECT_EQ(grade.Cells(0, c.linhas - 1), QStringLiteral("%1").arg(c.linhas));
    // 16 shifted left by 20 is 16,777,216 bytes, half of the 32 MB of whitespace, so a reader that
    // held that run whole would go past it.
    EXPECT_LT(pico.Crescimento(), size_t{16} << 20) << pico.Crescimento();
}

INSTANTIATE_TEST_SUITE_P(Casos, MemoriaDaLeitura,
                         ::testing::Values(CasoMemoria{"ValorNaColunaXfd",
                                                       [](const QString& caminho) {
                                                           return testsupport::EscrevePlanilha(
                                                               caminho,
                                                               [](lxw_workbook*, lxw_worksheet* ws) {
                                                                   // Rows go in increasing order and each is completed
                                                                   // before the next, as a writer that does not keep
                                                                   // earlier rows requires.
                                                                   for (lxw_row_t r = 0; r < 20000; ++r) {
                                                                       worksheet_write_number(ws, r, 0, r + 1, nullptr);
                                                                       // Column index 16383 counts from 0 and is therefore
                                                                       // XFD, the last column.
                                                                       worksheet_write_number(ws, r, 16383, 1, nullptr);
                                                                   }
                                                               },
                                                               true);
                                                       },
                                                       20000},
                                           CasoMemoria{"EspacosEntreLinhas",
                                                       [](const QString& caminho) {
                                                           // The 32 MB of blanks stand between </row> and
                                                           // <row>, where they belong to no value, so the limit
                                                           // on a cell's size does not stop them; they have to
                                                           // be discarded as they arrive.
                                                           return testsupport::EscreveZip(
                                                               caminho,
                                                               PastaManual(
                                                                   "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" +
                                                                   QByteArray(32 << 20, ' ') +
                                                                   "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row>"));
                                                       },
                                                       2}),
                         [](const ::testing::TestParamInfo<CasoMemoria>& i) { return std::string(i.param.nome); });

// A cell of the format's largest size is read whole, whatever its kind; an
// escape of the format counts as the one character it stands for.
TEST(CelulaNoLimite, LidaInteira) {
    // The letter takes one byte in the file, so the cuts in bytes below are also cuts in
    // characters.
    const QString texto(registers::MaximoCaracteresCelula, QLatin1Char('a'));
    const QByteArray bytes = texto.toLatin1();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("limite.xlsx"));
    // Four ways to reach exactly the limit: A1 in two <t> pieces of 100 and the rest, B1 through
    // the shared table, C1 as a formula's text, D1 with 20,000 characters in CDATA and the rest
    // outside it. In C1 the seven characters of _x000D_ replace one letter, so the file holds
    // 32,773 characters for a value of 32,767; a count made before decoding would refuse it.
    ASSERT_TRUE(testsupport::EscreveZip(
        caminho,
        PastaManual("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + bytes.left(100) + "</t><t>" + bytes.mid(100) +
                        "</t></is></c><c r=\"B1\" t=\"s\"><v>0</v></c>"
                        "<c r=\"C1\" t=\"str\"><v>_x000D_" +
                        bytes.mid(1) +
                        "</v></c>"
                        "<c r=\"D1\" t=\"inlineStr\"><is><t><![CDATA[" +
                        bytes.left(20000) + "]]>" + bytes.mid(20000) + "</t></is></c></row>",
                    "<si><t>" + bytes + "</t></si>")));
    TImportExcel leitor;
    leitor.ExcelFile = caminho;
    TGradeTexto grade;
    ASSERT_TRUE(leitor.ExcelParaStringGrid(grade));
    EXPECT_EQ(grade.Cells(0, 0), texto);
    EXPECT_EQ(grade.Cells(1, 0), texto);
    // The escape has become a single carriage return in front of the 32,766 letters left, so the
    // length is again the maximum.
    EXPECT_EQ(grade.Cells(2, 0), QLatin1Char('\r') + texto.mid(1));
    EXPECT_EQ(grade.Cells(3, 0), texto);
}

// The two numbers are the position cited in the message, counted from 1. A case that leaves them
// out must be read to its end.
struct CasoCelulaGrande {
    const char* nome;
    std::function<bool(const QString&)> escreve;
    int linha = 0; // of the cell refused; 0 when the read goes through
    int coluna = 0;
};

void PrintTo(const CasoCelulaGrande& c, std::ostream* os) {
    *os << c.nome;
}

// A sheet of one row holding `celulas`.
bool EscreveLinha(const QString& caminho, const QByteArray& celulas, const QByteArray& textos = QByteArray()) {
    // The cells go in row 2, and a row 3 with the value 3 in A3 follows them. Row 1 is not written
    // and still counts in the grid, so A3 is found at row index 2; reading it shows that the
    // reader went on correctly after a huge value it skipped.
    return testsupport::EscreveZip(
        caminho,
        PastaManual("<row r=\"2\">" + celulas + "</row>" + "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>", textos));
}

// Like the other parameterised classes here, it only names the suite.
class CelulaGrandeDemais : public ::testing::TestWithParam<CasoCelulaGrande> {};

// A cell past the format's 32,767 characters is refused by its row and
// column in a short message, and never built whole: the peak of memory while
// the reader runs stays small also with a cell of 32 MB (or one of the
// columns not read, which passes).
TEST_P(CelulaGrandeDemais, RecusadaSemSerMontada) {
    // The writing, which does hold the huge value, ends before the peak is reset. The memory check
    // after the branches applies to both, the refused cells and the one that is skipped.
    const CasoCelulaGrande& c = GetParam();
    testsupport::ScriptedUI::current().reset();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("celula.xlsx"));
    ASSERT_TRUE(c.escreve(caminho));
    TImportExcel leitor;
    leitor.ExcelFile = caminho;
    // Columns A to F are read. The case in F2 is at the last of them and is refused; the one in G2
    // is just past them, so its size does not matter.
    leitor.Colunas = 6;
    TGradeTexto grade;
    const PicoDeMemoria pico;
    if (c.linha == 0) {
        ASSERT_TRUE(leitor.ExcelParaStringGrid(grade));
        // Row index 2 is sheet row 3, which lies after the oversized cell.
        EXPECT_EQ(grade.Cells(0, 2), QStringLiteral("3"));
    } else {
        try {
            leitor.ExcelParaStringGrid(grade);
            ADD_FAILURE() << "a célula devia ser recusada";
        } catch (const EExcelError& e) {
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("A pasta de trabalho \"celula.xlsx\" não pode ser lida: célula grande demais (a "
                               "célula da linha %1, coluna %2, passa de 32.767 caracteres")
                    .arg(c.linha)
                    .arg(c.coluna)))
                << e.message().left(300).toStdString();
            // The value itself must not be in the message; quoting even a part of 40,000
            // characters without a cut would exceed this length.
            EXPECT_LT(e.message().size(), 200);
        }
    }
    EXPECT_LT(pico.Crescimento(), size_t{16} << 20) << pico.Crescimento();
    EXPECT_TRUE(testsupport::ScriptedUI::current().texts().isEmpty());
}

// A value of `n` digits.
QByteArray Digitos(qsizetype n) {
    // Digits, so that the text is also a well-formed number: in a numeric cell the size is then
    // the only reason for a refusal.
    return QByteArray(n, '7');
}

// Two sizes with different aims. 40,000 characters are a little past the limit of 32,767 and test
// the limit for each kind of cell; 32 MB are twice the growth allowed, so a reader that built the
// value before refusing it would fail the memory check.
INSTANTIATE_TEST_SUITE_P(
    Casos, CelulaGrandeDemais,
    ::testing::Values(
        CasoCelulaGrande{
            "NumeroDe40MilCaracteres",
            [](const QString& c) { return EscreveLinha(c, "<c r=\"B2\"><v>" + Digitos(40000) + "</v></c>"); }, 2, 2},
        CasoCelulaGrande{"TextoCompartilhadoDe40MilCaracteres",
                         [](const QString& c) {
                             // Each run of the second text has 20,000 characters and would pass
                             // alone; the limit applies to their sum of 40,000. The shared table
                             // has no row or column of its own, so the refusal cites C2, the cell
                             // that refers to the text, while A2 with "curto" is accepted.
                             return EscreveLinha(c, "<c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"C2\" t=\"s\"><v>1</v></c>",
                                                 "<si><t>curto</t></si><si><r><t>" + Digitos(20000) + "</t></r><r><t>" +
                                                     Digitos(20000) + "</t></r></si>");
                         },
                         2, 3},
        CasoCelulaGrande{"TextoEmLinhaDe40MilCaracteres",
                         [](const QString& c) {
                             return EscreveLinha(c, "<c r=\"D2\" t=\"inlineStr\"><is><t>" + Digitos(40000) +
                                                        "</t></is></c>");
                         },
                         2, 4},
        CasoCelulaGrande{"FormulaDeTextoDe40MilCaracteres",
                         [](const QString& c) {
                             // The formula text is short; it is the stored result in <v> that
                             // passes the limit, and it is counted like any other text.
                             return EscreveLinha(c, "<c r=\"E2\" t=\"str\"><f>A1</f><v>" + Digitos(40000) + "</v></c>");
                         },
                         2, 5},
        CasoCelulaGrande{
            "NumeroDe32MB",
            [](const QString& c) { return EscreveLinha(c, "<c r=\"A2\"><v>" + Digitos(32 << 20) + "</v></c>"); }, 2, 1},
        CasoCelulaGrande{"TextoCompartilhadoDe32MB",
                         [](const QString& c) {
                             // The oversized text is in the shared table, not in the sheet, so the
                             // table too must be read without building its items whole.
                             return EscreveLinha(c, "<c r=\"F2\" t=\"s\"><v>0</v></c>",
                                                 "<si><t>" + Digitos(32 << 20) + "</t></si>");
                         },
                         2, 6},
        CasoCelulaGrande{"TextoEmLinhaDe32MBEmCData",
                         [](const QString& c) {
                             // A CDATA section inside a text is part of the value and obeys its
                             // limit, in contrast with the one inside <f> in
                             // CDataForaDeUmValorDescartada, which is dropped.
                             return EscreveLinha(c, "<c r=\"B2\" t=\"inlineStr\"><is><t><![CDATA[" + Digitos(32 << 20) +
                                                        "]]></t></is></c>");
                         },
                         2, 2},
        CasoCelulaGrande{
            "NumeroDe32MBNumaColunaNaoLida",
            [](const QString& c) { return EscreveLinha(c, "<c r=\"G2\"><v>" + Digitos(32 << 20) + "</v></c>"); }}),
    [](const ::testing::TestParamInfo<CasoCelulaGrande>& i) { return std::string(i.param.nome); });

using testsupport::PedacoTeste;
// Counted in bytes of the part, whereas the limit of a cell is counted in characters; 64 bits
// match the run lengths it is combined with.
constexpr qint64 kLimiteMarca = registers::LimiteBytesMarcacao;

// A text in UTF-16, little-endian or big-endian, without a byte-order mark.
QByteArray Utf16(const QString& texto, bool bigEndian = false) {
    // The encoder writes a byte-order mark only when asked by a flag, so none is written here;
    // EscreveUtf16 adds it where it wants one. Each call starts a new encoder, so a surrogate pair
    // must not be divided between two calls.
    QStringEncoder codificador(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE);
    return codificador.encode(texto);
}

// The sheet with `antes` and `depois` around a run of `vezes` bytes `c`,
// inside <sheetData>; the run is never held whole.
bool EscreveComCorrida(const QString& caminho, const QByteArray& antes, char c, qint64 vezes,
                       const QByteArray& depois) {
    // The run is described as repetitions of one small block plus a remainder: 10,000 bytes are 2
    // blocks of 4,096 and 1,808 more. A multiple of 4,096 leaves an empty last piece, and a run
    // shorter than a block repeats the block zero times.
    constexpr qint64 kBloco = 4096;
    return testsupport::EscreveZipEmPedacos(caminho, PastaEmPedacos({{kInicioPlanilha + antes},
                                                                     {QByteArray(kBloco, c), vezes / kBloco},
                                                                     {QByteArray(vezes % kBloco, c)},
                                                                     {depois + kFimPlanilha}}));
}

// Ends just inside the <t> of B1, so the text follows directly. Its length is used by textoUtf16:
// the two-byte mark, this text and the padding up to 32,766 characters take 65,534 bytes, so the
// pair keeps its place across the 64 KB boundary if this text is changed.
const QString kInicioUtf16 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet "
                                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                            "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                            "<c r=\"B1\" t=\"inlineStr\"><is><t>");

// A sheet in UTF-16, little-endian with its mark and its encoding declared,
// whose B1 holds `texto` written `vezes` times; its A1 shows a shared text
// of a part in big-endian UTF-16 without a mark.
bool EscreveUtf16(const QString& caminho, const QString& texto, qint64 vezes) {
    // Without a mark, the byte order of this part has to be found from its first bytes and its
    // declaration, while the sheet beside it has a mark and the opposite order; one workbook thus
    // tests both.
    const QByteArray textos = Utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16BE\"?><sst "
                                                   "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                                                   "main\"><si><t>Açúcar</t></si></sst>"),
                                    true);
    // The middle piece is encoded once and repeated. With "a" and 16,777,216 repetitions it makes
    // 32 MB of the part, two bytes a character, without the writer holding them.
    return testsupport::EscreveZipEmPedacos(
        caminho, PastaEmPedacos({{"\xFF\xFE" + Utf16(kInicioUtf16)},
                                 {Utf16(texto), vezes},
                                 {Utf16(QStringLiteral("</t></is></c></row></sheetData></worksheet>"))}},
                                {{textos}}));
}

// Whole rows with their own numbers, so that either can stand before or after a long piece of
// markup and still land in the right grid row.
const QByteArray kLinha1 = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
const QByteArray kLinha2 = "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row>";

// `celulas` is compared only when `recusa` is nullptr, and the grid's size is not compared in
// these cases.
struct CasoPastaLimitada {
    const char* nome;
    std::function<bool(const QString&)> escreve;
    const char* recusa = nullptr; // part of the refusal's message; nullptr when the read goes through
    std::vector<Esperada> celulas = {};
};

void PrintTo(const CasoPastaLimitada& c, std::ostream* os) {
    *os << c.nome;
}

class PastaLimitada : public ::testing::TestWithParam<CasoPastaLimitada> {};

// Every part of a workbook is bounded, not only its values: a piece of
// markup past LimiteBytesMarcacao (a tag with its attributes or its blanks,
// a comment, an instruction) and a DTD are refused as damaged, naming the
// part; a part in UTF-16 is read as one in UTF-8, and one in UTF-16 with a
// value too large is refused as that value; the real peak of memory stays
// small in every case.
TEST_P(PastaLimitada, RecusadaOuLidaEmMemoriaLimitada) {
    // Follows the same order as the other memory tests: write, reset the peak, read, compare.
    // Colunas keeps its default, so what is kept small here is not due to columns left out.
    const CasoPastaLimitada& c = GetParam();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("planilha.xlsx"));
    ASSERT_TRUE(c.escreve(caminho));
    TImportExcel leitor;
    leitor.ExcelFile = caminho;
    TGradeTexto grade;
    const PicoDeMemoria pico;
    if (c.recusa) {
        try {
            leitor.ExcelParaStringGrid(grade);
            ADD_FAILURE() << "a pasta de trabalho devia ser recusada";
        } catch (const EExcelError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.recusa))) << e.message().left(300).toStdString();
            // The refusal must name the workbook as well as the part inside it.
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"planilha.xlsx\""))) << e.message().toStdString();
        }
    } else {
        ASSERT_TRUE(leitor.ExcelParaStringGrid(grade));
        for (const Esperada& e : c.celulas)
            EXPECT_EQ(grade.Cells(e.coluna, e.linha), e.texto) << e.coluna << "," << e.linha;
    }
    // Outside the branches, so that it also holds for the workbooks that are read, such as the one
    // with 32 MB of CDATA in a formula.
    EXPECT_LT(pico.Crescimento(), size_t{16} << 20) << pico.Crescimento();
}

std::vector<CasoPastaLimitada> CasosPastaLimitada() {
    // A tag `<c r="A1" x="...">` of `bytes` bytes in all.
    const auto tagDeTamanho = [](qint64 bytes) {
        // The size is captured by value because the lambda is kept in the case and runs after this
        // function has returned.
        return [bytes](const QString& caminho) {
            const QByteArray antes = "<row r=\"1\"><c r=\"A1\" x=\"";
            const QByteArray depois = "\"><v>7</v></c></row>";
            // The 13 is the length of `<c r="A1" x="` and the 2 that of `">`, so the run of bytes
            // - 15 letters makes a tag of exactly `bytes` bytes. This puts the two cases below on
            // either side of the limit: kLimiteMarca is read, one byte more is refused. Changing
            // the attribute names means changing the 13.
            return EscreveComCorrida(caminho, antes, 'a', bytes - 13 - 2, depois);
        };
    };
    // The surrogate pair at bytes 65,534 to 65,537 of the part: it straddles
    // the reader's first 64 KB block.
    const QString textoUtf16 =
        QString(32766 - kInicioUtf16.size(), QLatin1Char('a')) + QStringLiteral("\U0001D11E ção");
    return {
        {"TagNoLimiteLida", tagDeTamanho(kLimiteMarca), nullptr, {{0, 0, QStringLiteral("7")}}},
        {"AtributoAlemDoLimiteRecusado", tagDeTamanho(kLimiteMarca + 1),
         "(a parte xl/worksheets/plan.xml tem uma tag de mais de 1 MB com seus atributos)"},
        {"BrancosNaTagRecusados",
         [](const QString& caminho) {
             // The blanks alone equal the limit, and the tag's own characters take it past. Blanks
             // between attributes mean nothing in XML but are counted as part of the tag.
             return EscreveComCorrida(caminho, "<row r=\"1\"><c r=\"A1\"", ' ', kLimiteMarca, "><v>1</v></c></row>");
         },
         "(a parte xl/worksheets/plan.xml tem uma tag de mais de 1 MB com seus atributos)"},
        {"BrancosNaTagDeFimRecusados",
         [](const QString& caminho) {
             // The same for an end tag, which allows blanks before its ">"; it is cited with the
             // same message as a start tag.
             return EscreveComCorrida(caminho, "<row r=\"1\"><c r=\"A1\"><v>1</v></c", '\n', kLimiteMarca, "></row>");
         },
         "(a parte xl/worksheets/plan.xml tem uma tag de mais de 1 MB com seus atributos)"},
        {"ComentarioEntreLinhasRecusado",
         [](const QString& caminho) {
             // The run fills the limit and the delimiters exceed it. Row 1 has been read by then,
             // but the workbook is still refused.
             return EscreveComCorrida(caminho, kLinha1 + "<!--", 'x', kLimiteMarca, "-->" + kLinha2);
         },
         "(a parte xl/worksheets/plan.xml tem um comentário de mais de 1 MB)"},
        {"ComentarioNumTextoRecusado",
         [](const QString& caminho) {
             // The value is only "a", far from the limit of a cell; the comment inside it is
             // measured by the limit on markup and refused under that name.
             return EscreveComCorrida(caminho, "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a<!--", 'x',
                                      kLimiteMarca, "--></t></is></c></row>");
         },
         "(a parte xl/worksheets/plan.xml tem um comentário de mais de 1 MB)"},
        {"InstrucaoEntreLinhasRecusada",
         [](const QString& caminho) {
             return EscreveComCorrida(caminho, kLinha1 + "<?pi ", 'x', kLimiteMarca, "?>" + kLinha2);
         },
         "(a parte xl/worksheets/plan.xml tem uma instrução de processamento de mais de 1 MB)"},
        {"ComentariosEInstrucoesNoLimiteLidos",
         [](const QString& caminho) {
             // The 7 is "<!--" and "-->" together, so each comment has exactly kLimiteMarca bytes.
             // Two in a row show that the limit applies to each piece and not to their sum.
             const PedacoTeste comentario{"<!--" + QByteArray(kLimiteMarca - 7, 'x') + "-->", 2};
             // Again 7, from "<?pi " and "?>". After these four pieces, row 2 must still be found.
             const PedacoTeste instrucao{"<?pi " + QByteArray(kLimiteMarca - 7, 'x') + "?>", 2};
             return testsupport::EscreveZipEmPedacos(
                 caminho,
                 PastaEmPedacos({{kInicioPlanilha + kLinha1}, comentario, instrucao, {kLinha2 + kFimPlanilha}}));
         },
         nullptr,
         {{0, 0, QStringLiteral("1")}, {0, 1, QStringLiteral("2")}}},
        {"EspacosAntesDaPrimeiraMarcaRecusados",
         [](const QString& caminho) {
             // One blank repeated to a byte past the limit, before the XML declaration. Nothing
             // has been opened at that point, so the limit has to act before the first "<" is
             // seen.
             return testsupport::EscreveZipEmPedacos(
                 caminho, PastaEmPedacos({{QByteArray(1, ' '), kLimiteMarca + 1}, {kInicioPlanilha + kFimPlanilha}}));
         },
         "(a parte xl/worksheets/plan.xml tem mais de 1 MB antes da primeira marcação)"},
        {"CDataForaDeUmValorDescartada",
         [](const QString& caminho) {
             // 32 MB, far past the limit on markup, and still accepted: the section is content of
             // <f>, which the reader does not use, so it is dropped as it arrives. The value 5
             // comes from the <v> after it.
             return EscreveComCorrida(caminho, "<row r=\"1\"><c r=\"A1\"><f><![CDATA[", 'x', qint64{32} << 20,
                                      "]]></f><v>5</v></c></row>");
         },
         nullptr,
         {{0, 0, QStringLiteral("5")}}},
        {"DtdComEntidadesRecusada",
         [](const QString& caminho) {
             // 64 KB whose entity would make one value of 80,000,000 characters.
             return testsupport::EscreveZipEmPedacos(
                 caminho,
                 PastaEmPedacos({{"<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY e \"" + QByteArray(4000, 'a') +
                                  "\">]><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                  "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>"},
                                 {"&e;", 20000},
                                 {"</t></is></c></row>" + kFimPlanilha}}));
         },
         "(a parte xl/worksheets/plan.xml traz uma declaração <!DOCTYPE, e as partes de uma pasta de trabalho não "
         "trazem DTD)"},
        {"DtdNosTextosCompartilhadosRecusada",
         [](const QString& caminho) {
             // This DTD declares no entity at all; its presence is enough for the refusal. The
             // sheet is sound, so the message has to name the shared-text part.
             return testsupport::EscreveZipEmPedacos(
                 caminho, PastaEmPedacos({{kInicioPlanilha + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>" +
                                           kFimPlanilha}},
                                         {{"<?xml version=\"1.0\"?><!DOCTYPE sst><sst><si><t>a</t></si></sst>"}}));
         },
         "(a parte xl/sharedStrings.xml traz uma declaração <!DOCTYPE"},
        {"Utf16LidaComoUtf8",
         [textoUtf16](const QString& caminho) { return EscreveUtf16(caminho, textoUtf16, 1); },
         nullptr,
         {{0, 0, QStringLiteral("Açúcar")}, {1, 0, textoUtf16}}},
        {"Utf16ComValorGrandeDemaisRecusada",
         [](const QString& caminho) { return EscreveUtf16(caminho, QStringLiteral("a"), qint64{16} << 20); },
         "célula grande demais (a célula da linha 1, coluna 2, passa de 32.767 caracteres"},
        {"AsciiQueDeclaraUtf16Recusada",
         [](const QString& caminho) {
             Partes p = PastaManual(kLinha1);
             // Only the declaration changes; the bytes remain one per character. The reader must
             // refuse the contradiction, since decoding them as UTF-16 would join pairs of letters
             // into other characters.
             Parte(p, QStringLiteral("xl/worksheets/plan.xml")).replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
             return testsupport::EscreveZip(caminho, p);
         },
         "(a parte xl/worksheets/plan.xml declara a codificação UTF-16, mas não está escrita nela)"},
    };
}

// As in the other instantiations, the names of the cases must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, PastaLimitada, ::testing::ValuesIn(CasosPastaLimitada()),
                         [](const ::testing::TestParamInfo<CasoPastaLimitada>& i) {
                             return std::string(i.param.nome);
                         });

// A newly made name in the temporary folder, so that no file is expected there. The failure to
// open must come as EExcelError, the type the callers of the reader handle in these tests, and not
// as a false result.
TEST(LeituraPlanilhaProgresso, ArquivoQueNaoExisteRecusado) {
    TImportExcel leitor;
    leitor.ExcelFile = QDir::temp().filePath(QStringLiteral("nao-existe-%1.xlsx").arg(registersteste::NovoNome()));
    TGradeTexto grade;
    EXPECT_THROW(leitor.ExcelParaStringGrid(grade), EExcelError);
}

} // namespace
