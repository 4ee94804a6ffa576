// The workbook import against a real embedded Firebird database: the
// question, the dialog, the rows stored or nothing changed, and the message,
// as one table of cases over an inventory stored before.

#include "registersteste.h"

#include "registers/inventarioimportacao.h"

#include <QTemporaryDir>
#include <cmath>
#include <deque>
#include <functional>
#include <tuple>

namespace {

using Answer = platform::UserInterface::Answer;
using registers::TImportacaoInventario;
using testsupport::LinhaInventarioTeste;
using testsupport::ScriptedUI;

// Rows stored before each case, in the text form Inventario gives: date, code, description, cost,
// quantity, store, unit, so the cost 1 inserted by SetUp reads as 1.0000. The two lines must stay
// in step with the INSERTs there. OLD9 belongs to store 2 although the import runs for store 1; a
// case that expects kPlanilha alone therefore also proves that "Yes" clears the other store's
// rows.
const QStringList kAntigo{QStringLiteral("2023-12-31|OLD1|Antigo um|1.0000|3|1|UN"),
                          QStringLiteral("2023-12-31|OLD9|Outra loja|2.0000|1|2|CX")};
// What kLinhas looks like once stored. The store number 1 comes from the constructor argument in
// the test, since the workbook rows carry no store, and the cost gains four decimals: 18.9 becomes
// 18.9000.
const QStringList kPlanilha{QStringLiteral("2024-01-31|1001|Arroz tipo 1|18.9000|40|1|UN"),
                            QStringLiteral("2024-01-31|1002|Feijão carioca|7.2500|12.5|1|KG")};
// Source rows for the workbooks. With the header on sheet row 1 they land on sheet rows 2 and 3,
// so a case that needs its own row 3 passes kLinhas.front() alone.
const std::vector<LinhaInventarioTeste> kLinhas{{2024, 1, 31, "1001", "Arroz tipo 1", 18.9, 40, "UN"},
                                                {2024, 1, 31, "1002", "Feijão carioca", 7.25, 12.5, "KG"}};

// Header and the first row, then a row (sheet row 3) whose cell `coluna`
// holds `texto` (null: left empty) and the others are valid.
bool ComLinha3(const QString& caminho, int coluna, const char* texto) {
    // The callback adds cells to the sheet after the regular rows. libxlsxwriter counts rows and
    // columns from zero, so row index 2 is sheet row 3, the number the expected messages quote.
    return testsupport::EscreveInventario(
        caminho, {kLinhas.front()}, false, [&](lxw_workbook*, lxw_worksheet* ws, lxw_format*) {
            // Date, cost and quantity are written as text here, so the import has to parse them
            // under the regional setting in force: "2,5" is 2.5 in Brazilian format and is stored
            // as 2.5000.
            const char* valores[] = {"31/01/2024", "1003", "Sal", "2,5", "3", "UN"};
            // A `coluna` of -1 matches no column, so all six valid values are written and the row
            // is complete.
            for (int c = 0; c < 6; ++c)
                if (c != coluna)
                    worksheet_write_string(ws, 2, static_cast<lxw_col_t>(c), valores[c], nullptr);
            // Pass a null `texto` together with `coluna` -1: the column type is unsigned, and the
            // cast would turn -1 into a column far outside the sheet.
            if (texto)
                worksheet_write_string(ws, 2, static_cast<lxw_col_t>(coluna), texto, nullptr);
        });
}

// The header and the first row, then `linha` at sheet row 3.
bool ComLinha3Numerica(const QString& caminho, const LinhaInventarioTeste& linha) {
    // Takes cost and quantity as doubles, which lets a case use values such as 1e300 or NAN that
    // the text variant could only spell out.
    return testsupport::EscreveInventario(caminho, {kLinhas.front(), linha});
}

// The sheet part of a written workbook changed by `muda`.
bool MudaPlanilha(const QString& caminho, const std::function<void(QByteArray&)>& muda) {
    // The parts arrive as name and content pairs. Parte gives access to the content inside that
    // list, so whatever `muda` edits in its argument goes back into the workbook.
    return testsupport::MudaPartes(caminho, [&](std::vector<std::pair<QString, QByteArray>>& p) {
        muda(testsupport::Parte(p, QStringLiteral("xl/worksheets/sheet1.xml")));
    });
}

// A workbook whose zip declares the sheet part to inflate to `tamanho`
// bytes, in its local header and in its central directory alike.
bool DeclaraTamanhoDaPlanilha(const QString& caminho, quint32 tamanho) {
    // Only the declared size is patched, while the compressed data stays as it was. The refusal
    // under test thus has to come from the size the zip announces.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray b = f.readAll();
    f.close();
    const QByteArray nome = "xl/worksheets/sheet1.xml";
    // Must end at exactly 2, one local header and one central directory entry. Any other count
    // makes the function return false, so the case stops at its ASSERT_TRUE instead of running on
    // a workbook that was changed halfway.
    int trocados = 0;
    // Local header: signature, name at 30, inflated size at 22; central
    // directory entry: signature, name at 46, inflated size at 24.
    for (const auto& [assinatura, posNome, posTamanho] :
         {std::tuple<QByteArray, int, int>{QByteArray("PK\x03\x04", 4), 30, 22},
          std::tuple<QByteArray, int, int>{QByteArray("PK\x01\x02", 4), 46, 24}}) {
        // The four signature bytes also open the headers of the other parts and could turn up
        // inside compressed data, so a match counts only when the sheet's name follows at the
        // expected offset. Near the end of the buffer mid() returns fewer bytes, which simply
        // fails the comparison.
        for (qsizetype i = b.indexOf(assinatura); i >= 0; i = b.indexOf(assinatura, i + 4)) {
            if (b.mid(i + posNome, nome.size()) != nome)
                continue;
            // Zip headers store sizes with the lowest byte first: 3u << 30 is 0xC0000000 and is
            // written as 00 00 00 C0.
            for (int k = 0; k < 4; ++k)
                b[i + posTamanho + k] = static_cast<char>((tamanho >> (8 * k)) & 0xFF);
            ++trocados;
        }
    }
    // The count is tested first, so a file that was not patched in both places is never truncated.
    return trocados == 2 && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

// One row of the table run by Tabela. `escreve` makes the workbook once, then each entry of
// `respostas` drives one import over the same file and database, and `mensagens` lists the texts
// of all runs in order. `local` comes last with a default, so a case names it only when it needs
// another regional setting.
struct CasoExcel {
    const char* nome;
    std::function<bool(const QString&)> escreve; // null: the dialog is cancelled
    std::deque<Answer> respostas;                // one question per run
    QStringList esperado;                        // the table afterwards
    QStringList mensagens;                       // after each question; a text ending in "*" is a prefix
    QLocale local = registersteste::PtBr();
};

// GoogleTest finds this through the argument's namespace and prints the case name on a failure
// instead of the raw bytes of the struct. It has to stay in the same namespace as CasoExcel.
void PrintTo(const CasoExcel& c, std::ostream* os) {
    *os << c.nome;
}

const QString P = TImportacaoInventario::Pergunta;
const QString OK = TImportacaoInventario::MensagemSucesso;
// Ends with the line break that separates the general error from its detail, so the cases append
// just the detail.
const QString ERRO = TImportacaoInventario::ErroExcel + QLatin1Char('\n');

// The refused workbooks are all run with "Yes", the answer that would replace the inventory.
// Expecting kAntigo there shows that the old rows survive a failure at any stage, whether in
// reading the file, checking a value or writing to the database.
std::vector<CasoExcel> Casos() {
    const auto planilha = [](const QString& c) { return testsupport::EscreveInventario(c, kLinhas); };
    return {
        {"SoOCabecalhoNadaInseridoESucesso",
         [](const QString& c) { return testsupport::EscreveInventario(c, {}); },
         {Answer::No},
         kAntigo,
         {P, OK}},
        {"NaoDuasVezesGravaCadaLinhaDuasVezes",
         planilha,
         {Answer::No, Answer::No},
         kAntigo + kPlanilha + kPlanilha,
         {P, OK, P, OK}},
        {"SimSubstituiOInventarioInteiro", planilha, {Answer::Yes}, kPlanilha, {P, OK}},
        {"SimECanceladoNadaExcluido", nullptr, {Answer::Yes}, kAntigo, {P}},
        {"SimEDataVaziaNaLinha3MantemOAntigo",
         [](const QString& c) { return ComLinha3(c, 0, nullptr); },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Linha 3 da planilha: a data está vazia")}},
        {"SimEDataInvalidaNaLinha3MantemOAntigo",
         [](const QString& c) { return ComLinha3(c, 0, "31/02/2024"); },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Linha 3 da planilha: a data \"31/02/2024\" não é válida")}},
        {"CustoQueNaoENumero",
         [](const QString& c) { return ComLinha3(c, 3, "2.500,00"); },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Linha 3 da planilha: o custo unitário \"2.500,00\" não é um número válido")}},
        {"CustoLongoCitadoPelos40PrimeirosCaracteres",
         [](const QString& c) { return ComLinha3(c, 3, "2.500,0000000000000000000000000000000000000000000000000"); },
         {Answer::Yes},
         kAntigo,
         {P,
          ERRO + QStringLiteral("Linha 3 da planilha: o custo unitário \"2.500,0000000000000000000000000000000000…\" "
                                "não é um número válido")}},
        {"CelulaGrandeDemaisNadaGravado",
         [](const QString& c) {
             // The description "Sal" made a shared text of 40,000 characters.
             return ComLinha3(c, -1, nullptr) &&
                    testsupport::MudaPartes(c, [](std::vector<std::pair<QString, QByteArray>>& p) {
                        // libxlsxwriter keeps cell strings in the shared strings part, so the long
                        // text is put there and not in the sheet. The 40,000 characters exceed the
                        // 32,767 named in the message.
                        testsupport::Parte(p, QStringLiteral("xl/sharedStrings.xml"))
                            .replace("<t>Sal</t>", "<t>" + QByteArray(40000, 'a') + "</t>");
                    });
         },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("A pasta de trabalho \"inventario.xlsx\" não pode ser lida: célula grande demais (a "
                                   "célula da linha 3, coluna 3, passa de 32.767 caracteres*")}},
        {"QuantidadeVazia",
         [](const QString& c) { return ComLinha3(c, 4, nullptr); },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Linha 3 da planilha: a quantidade está vazia")}},
        {"DiaEMesComUmDigitoLidosComoTexto",
         [](const QString& c) { return ComLinha3(c, 0, "5/2/2024"); },
         {Answer::Yes},
         {kPlanilha.front(), QStringLiteral("2024-02-05|1003|Sal|2.5000|3|1|UN")},
         {P, OK}},
        {"LinhasEmBrancoNoFimIgnoradas",
         [](const QString& c) {
             // Row indexes 3 to 7, sheet rows 4 to 8, get blank cells. They need the `data` format
             // because libxlsxwriter drops a blank cell that has none, and the rows would then not
             // exist in the file.
             return testsupport::EscreveInventario(c, kLinhas, false,
                                                   [](lxw_workbook*, lxw_worksheet* ws, lxw_format* data) {
                                                       // Formatted cells without values, and a cell of blanks.
                                                       for (lxw_row_t b = 3; b < 8; ++b)
                                                           for (lxw_col_t col = 0; col < 6; ++col)
                                                               worksheet_write_blank(ws, b, col, data);
                                                       // Sheet row 9 holds only three spaces in the
                                                       // description column. It must count as an empty row,
                                                       // otherwise the import would stop there with an
                                                       // error about the empty date.
                                                       worksheet_write_string(ws, 8, 2, "   ", nullptr);
                                                   });
         },
         {Answer::Yes},
         kPlanilha,
         {P, OK}},
        {"ErroDoBancoNaLinha3DesfazTudo",
         [](const QString& c) { return ComLinha3(c, 2, QByteArray(300, 'x').constData()); },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("O produto \"1003\" não pôde ser gravado no inventário: um valor não cabe na sua "
                                   "coluna (texto longo demais ou número grande demais).\nResposta do banco de "
                                   "dados: *")}},
        {"ArquivoQueNaoEPlanilhaNadaMuda",
         [](const QString& c) {
             QFile f(c);
             // Plain text under an .xlsx name, so the refusal has to rest on the content and not
             // on the extension.
             return f.open(QIODevice::WriteOnly) && f.write("Data;Codigo\n31/01/2024;1001\n") > 0;
         },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("O arquivo \"inventario.xlsx\" não é uma pasta de trabalho do Excel*")}},
        {"CustoDe1E300Recusado",
         [](const QString& c) {
             // 1e300 is a finite double and passes as a number, so it is the range check that has
             // to stop it.
             return ComLinha3Numerica(c, {2024, 1, 31, "1003", "Sal", 1e300, 3, "UN"});
         },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Linha 3 da planilha: o custo unitário \"1E300\" passa do maior valor que o "
                                   "inventário guarda (99.999.999.999,9999)")}},
        {"CustoNoLimiteDaColunaGravado",
         [](const QString& c) {
             // Exactly the largest value quoted in the refusal message, which makes the limit
             // inclusive. Its fifteen significant digits still survive the trip through a double.
             return ComLinha3Numerica(c, {2024, 1, 31, "1003", "Sal", 99999999999.9999, 3, "UN"});
         },
         {Answer::Yes},
         {kPlanilha.front(), QStringLiteral("2024-01-31|1003|Sal|99999999999.9999|3|1|UN")},
         {P, OK}},
        {"CustoNegativoRecusado",
         [](const QString& c) {
             return ComLinha3Numerica(c, {2024, 1, 31, "1003", "Sal", -2.5, 3, "UN"});
         },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Linha 3 da planilha: o custo unitário \"-2,5\" tem valor negativo")}},
        {"QuantidadeNegativaRecusada",
         [](const QString& c) {
             // The cost is valid here, so the message can only come from the check on the
             // quantity.
             return ComLinha3Numerica(c, {2024, 1, 31, "1003", "Sal", 2.5, -3, "UN"});
         },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Linha 3 da planilha: a quantidade \"-3\" tem valor negativo")}},
        {"QuantidadeNaNRecusada",
         [](const QString& c) {
             // NaN is reported by cell position, 3/5 for sheet row 3 and the fifth column, rather
             // than by the column's name as the negative and oversized values are.
             return ComLinha3Numerica(c, {2024, 1, 31, "1003", "Sal", 2.5, NAN, "UN"});
         },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Erro na linha e coluna: 3/5\n\nValor numérico inválido: *")}},
        {"CustoInfinitoEmTextoRecusado",
         [](const QString& c) { return ComLinha3(c, 3, "inf"); },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Linha 3 da planilha: o custo unitário \"inf\" não é um número válido")}},
        {"CodigoVazioRecusadoPeloNome",
         [](const QString& c) { return ComLinha3(c, 1, nullptr); },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Linha 3 da planilha: o código do produto está vazio")}},
        {"TextoCompartilhadoInexistenteNoCodigoEncerra",
         [](const QString& c) {
             // Writes a valid code first so that B3 exists as a reference into the shared strings,
             // then points that reference at entry 999, far beyond the few texts of this workbook.
             return ComLinha3(c, 1, "1003") && MudaPlanilha(c, [](QByteArray& s) {
                        const qsizetype i = s.indexOf("<c r=\"B3\" t=\"s\"><v>");
                        // `v` is the first character after the cell's own <v>, because the search
                        // starts at the cell found above. The replacement then covers just the
                        // index up to </v>.
                        const qsizetype v = s.indexOf("<v>", i) + 3;
                        s.replace(v, s.indexOf("</v>", v) - v, "999");
                    });
         },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("Erro na linha e coluna: 3/2\n\nReferência a um texto compartilhado que não "
                                   "existe: \"999\"")}},
        {"ValorNaColunaXfdEmMuitasLinhasIgnorado",
         [](const QString& c) {
             // Column index 16383 is XFD, the last one a sheet can have, and the loop fills sheet
             // rows 4 to 20003. A grid sized by the used range would need 20,000 times 16,384
             // cells, over 327 million, so values outside the inventory's columns must not widen
             // it or count as rows.
             return testsupport::EscreveInventario(c, kLinhas, true, [](lxw_workbook*, lxw_worksheet* ws, lxw_format*) {
                 for (lxw_row_t r = 3; r < 20003; ++r)
                     worksheet_write_number(ws, r, 16383, 1, nullptr);
             });
         },
         {Answer::Yes},
         kPlanilha,
         {P, OK}},
        {"ParteQueInflaAlemDoLimiteRecusada",
         [](const QString& c) {
             // 3u << 30 is 3 GiB, the 3072 MB in the message, against a limit of 512 MB. The
             // unsigned suffix matters, as the value does not fit a signed 32-bit int.
             return testsupport::EscreveInventario(c, kLinhas) && DeclaraTamanhoDaPlanilha(c, 3u << 30);
         },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("A pasta de trabalho \"inventario.xlsx\" não pode ser lida: planilha grande demais "
                                   "(a parte xl/worksheets/sheet1.xml tem 3072 MB descompactada, e o limite é 512 "
                                   "MB).")}},
        {"LinhaAlemDoLimiteDoFormatoRecusada",
         [](const QString& c) {
             return testsupport::EscreveInventario(c, kLinhas) && MudaPlanilha(c, [](QByteArray& s) {
                        // Row 1048577 is the first one past the format's 1,048,576. It is added to
                        // the XML by hand as the last row of an otherwise valid sheet.
                        s.replace("</sheetData>",
                                  "<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row></sheetData>");
                    });
         },
         {Answer::Yes},
         kAntigo,
         {P, ERRO + QStringLiteral("A pasta de trabalho \"inventario.xlsx\" não pode ser lida: planilha grande demais "
                                   "(a linha 1048577 passa do limite de 1.048.576 linhas).")}},
        {"EspacosEntreLinhasDescartados",
         [](const QString& c) {
             return testsupport::EscreveInventario(c, kLinhas) && MudaPlanilha(c, [](QByteArray& s) {
                        QByteArray espacos;
                        // Each pass adds 8 bytes, so `espacos` is 160,000 bytes long.
                        for (int i = 0; i < 20000; ++i)
                            espacos += "\r\n\t    \n";
                        // Replaces after every row end, three with the header, and the next line
                        // adds one more block before the first row: about 640,000 bytes of white
                        // space that must not become cell text or rows.
                        s.replace("</row>", "</row>" + espacos);
                        s.replace("<sheetData>", "<sheetData>" + espacos);
                    });
         },
         {Answer::Yes},
         kPlanilha,
         {P, OK}},
        {"PontoDecimalLeDeVoltaOQueOLeitorEscreveu",
         planilha,
         {Answer::Yes},
         kPlanilha,
         {P, OK},
         registersteste::EnUs()},
    };
}

// Gives each case its own Firebird database, connection and temporary folder, so no case sees rows
// or files left by another.
class ImportacaoExcel : public ::testing::TestWithParam<CasoExcel> {
protected:
    void SetUp() override {
        // The scripted UI is one shared object, so answers and texts left by an earlier test have
        // to be cleared before this one queues its own.
        ScriptedUI::current().reset();
        conexao = registersteste::ConexaoFirebird(banco);
        banco.exec(QStringLiteral("INSERT INTO sped_inventariofiscal (Datainventario, CodProduto, Descricao, "
                                  "Valorcusto, Proestoque, CodLoja_Inventario, UNIDADE) VALUES "
                                  "(CAST('2023-12-31' AS DATE), 'OLD1', 'Antigo um', 1, 3, 1, 'UN')"));
        banco.exec(QStringLiteral("INSERT INTO sped_inventariofiscal (Datainventario, CodProduto, Descricao, "
                                  "Valorcusto, Proestoque, CodLoja_Inventario, UNIDADE) VALUES "
                                  "(CAST('2023-12-31' AS DATE), 'OLD9', 'Outra loja', 2, 1, 2, 'CX')"));
    }
    // Closes the connection while the database object still exists.
    void TearDown() override { conexao.reset(); }

    testsupport::FirebirdTestDb banco;
    std::unique_ptr<app::TConexao> conexao;
    QTemporaryDir pasta;
};

// Writes the workbook, runs one import per answer, then compares the table and the texts shown.
// The result of ImportaExcel is not looked at, so a case is judged by what was stored and what the
// user saw.
TEST_P(ImportacaoExcel, Tabela) {
    const CasoExcel& c = GetParam();
    ScriptedUI& ui = ScriptedUI::current();
    const QString arquivo = pasta.filePath(QStringLiteral("inventario.xlsx"));
    if (c.escreve) {
        ASSERT_TRUE(c.escreve(arquivo));
    }
    // Stays in force to the end of the test, because the import both prints and parses dates and
    // numbers by the regional setting.
    const registersteste::Regional regional(c.local);
    const QStringList antes = registersteste::InventarioBruto(banco.db());
    for (Answer r : c.respostas) {
        ui.answers.push_back(r);
        // An empty file name plays the cancelled dialog. One answer and one file are queued for
        // each run.
        ui.files.push_back(c.escreve ? arquivo : QString());
        TImportacaoInventario importacao(conexao->database(), *conexao, 1);
        importacao.ImportaExcel();
        // Holds after success, refusal and cancel alike: a transaction left open would carry into
        // the next run and could hide a missing commit or rollback.
        EXPECT_FALSE(conexao->InTransaction());
    }
    EXPECT_EQ(registersteste::Inventario(banco.db()), c.esperado);
    // Nothing of a refused workbook is stored: every column of every row as it was.
    if (c.esperado == kAntigo) {
        EXPECT_EQ(registersteste::InventarioBruto(banco.db()), antes);
    }
    const QStringList vistas = ui.texts();
    // Must stop the test on a mismatch, since the loop below uses the index of one list on the
    // other.
    ASSERT_EQ(vistas.size(), c.mensagens.size()) << vistas.join(QStringLiteral(" / ")).toStdString();
    for (int i = 0; i < vistas.size(); ++i) {
        const QString& m = c.mensagens.at(i);
        // The star marks a text whose tail is not fixed by the case, such as the database's own
        // reply. It is dropped before the prefix is compared.
        if (m.endsWith(QLatin1Char('*')))
            EXPECT_TRUE(vistas.at(i).startsWith(m.chopped(1))) << vistas.at(i).toStdString();
        else
            EXPECT_EQ(vistas.at(i), m);
    }
    // The question is a yes/no box captioned "QUORIX SPED".
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.front().caption, QStringLiteral("QUORIX SPED"));
    EXPECT_EQ(ui.messages.front().buttons, platform::UserInterface::Buttons::YesNo);
}

// The case name becomes part of the test name, so GoogleTest needs each `nome` to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, ImportacaoExcel, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<CasoExcel>& i) { return std::string(i.param.nome); });

// The grid's rows under both regional settings: what the reader printed
// reads back to the same date and numbers.
TEST(LinhasDaGrade, ReaderAndImportAgreeUnderBothSettings) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("p.xlsx"));
    // The values are picked to show regional differences: a leap day for the order of day and
    // month, and a cost above one thousand with four decimals for the separators.
    ASSERT_TRUE(testsupport::EscreveInventario(arquivo, {{2024, 2, 29, "7", "Óleo", 1234.5678, 0.125, "LT"}}));
    for (const QLocale& local : {registersteste::PtBr(), registersteste::EnUs()}) {
        // Lives for one pass of the loop, so the reader that prints the grid and LinhasDaGrade
        // that parses it work under the same setting. Printing under one and parsing under the
        // other could misread the separators.
        const registersteste::Regional regional(local);
        registers::TImportExcel leitor;
        leitor.ExcelFile = arquivo;
        registers::TGradeTexto grade;
        ASSERT_TRUE(leitor.ExcelParaStringGrid(grade));
        const auto linhas = TImportacaoInventario::LinhasDaGrade(grade);
        // One row and not two: the header must not come back as an inventory row.
        ASSERT_EQ(linhas.size(), 1u) << local.name().toStdString();
        EXPECT_EQ(linhas[0].Datainventario, QDate(2024, 2, 29));
        EXPECT_EQ(linhas[0].CodProduto, QStringLiteral("7"));
        EXPECT_EQ(linhas[0].Descricao, QStringLiteral("Óleo"));
        EXPECT_DOUBLE_EQ(linhas[0].Valorcusto, 1234.5678);
        EXPECT_DOUBLE_EQ(linhas[0].Proestoque, 0.125);
        EXPECT_EQ(linhas[0].UNIDADE, QStringLiteral("LT"));
    }
}

} // namespace

namespace {

// The sample workbook shipped for the demo reads as six inventory rows.
TEST(LinhasDaGrade, PlanilhaDeExemploDaDemonstracao) {
    const registersteste::Regional regional(registersteste::PtBr());
    registers::TImportExcel leitor;
    // QUORIX_SOURCE_DIR has to be defined by the build as a string literal, because it is joined
    // to the path at compile time.
    leitor.ExcelFile = QStringLiteral(QUORIX_SOURCE_DIR "/demo/inventario/inventario_exemplo.xlsx");
    registers::TGradeTexto grade;
    ASSERT_TRUE(leitor.ExcelParaStringGrid(grade));
    const auto linhas = TImportacaoInventario::LinhasDaGrade(grade);
    // Checking the count, the shared date and fields of the first and last rows ties this test to
    // the content of the sample, so editing that workbook means updating the values here.
    ASSERT_EQ(linhas.size(), 6u);
    for (const auto& l : linhas)
        EXPECT_EQ(l.Datainventario, QDate(2026, 11, 30));
    EXPECT_EQ(linhas.front().CodProduto, QStringLiteral("1001"));
    EXPECT_DOUBLE_EQ(linhas.front().Valorcusto, 18.9);
    EXPECT_EQ(linhas.back().UNIDADE, QStringLiteral("KG"));
    EXPECT_DOUBLE_EQ(linhas.back().Proestoque, 18.5);
}

} // namespace
