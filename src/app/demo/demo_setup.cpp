// Creates the demo back-office database (embedded Firebird) with one store,
// its accountant and twelve sample rows of CST conversion, the back-office
// INI file that names it, and the program's settings file "quorix_sped.ini"
// beside the program.
//
//   quorix_demo_setup <demo folder> <program folder> [sample XML folder]
//
// An existing demo database is kept; existing secrets in the settings file
// are kept too.
//
// The same store can be put on a server database that no back office fills,
// for trying the stations of several machines:
//
//   quorix_demo_setup --firebird <server/port:file>
//   quorix_demo_setup --mysql <server> <port> <database> <user>
//
// The password (SYSDBA's on Firebird) is read from the first line of the
// standard input. The database must exist; its tables are created from the
// create script when it has none. The store is added in one transaction, or
// completed when it is there; a database whose rows get in its way keeps
// what it holds. No file of this machine is written.
#include "app/conexao.h"
#include "app/configuracao.h"
#include "app/dbscripts.h"
#include "platform/inifile.h"
#include "platform/transacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

QString aleatorio(const QString& alfabeto, int tamanho) {
    QString s;
    for (int i = 0; i < tamanho; ++i)
        s += alfabeto.at(QRandomGenerator::system()->bounded(static_cast<int>(alfabeto.size())));
    return s;
}

void exec(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

void preencheDemo(QSqlDatabase db) {
    exec(db, QStringLiteral("INSERT INTO bairro (codbai, bairro) VALUES (:A, :B)"), {1, QStringLiteral("Centro")});
    exec(db, QStringLiteral("INSERT INTO bairro (codbai, bairro) VALUES (:A, :B)"),
         {2, QStringLiteral("Setor Anhanguera")});
    exec(db, QStringLiteral("INSERT INTO cidade (codcid, cidade, codnfe) VALUES (:A, :B, :C)"),
         {1, QStringLiteral("Araguaína"), QStringLiteral("1702109")});
    exec(db,
         QStringLiteral("INSERT INTO loja (CdLoja, Razao, Fantasia, CGC, InscEst, Endereco, Numero, CEP, Estado, "
                        "Telefone, Email, STATUS, codbai, codcid, Cont_nome, cont_cnpj, Cont_CPF, Cont_CRC, "
                        "cont_email, cont_endereco, cont_numero, Cont_cep, cont_fone, cont_UF, cont_codbai, "
                        "cont_codcid) VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13, "
                        ":P14, :P15, :P16, :P17, :P18, :P19, :P20, :P21, :P22, :P23, :P24, :P25, :P26)"),
         {QStringLiteral("001"),
          QStringLiteral("Comércio de Alimentos Demonstração Ltda"),
          QStringLiteral("Mercado Demonstração"),
          QStringLiteral("11.222.333/0001-81"),
          QStringLiteral("294567895"),
          QStringLiteral("Avenida Cônego João Lima"),
          QStringLiteral("1200"),
          QStringLiteral("77803-010"),
          QStringLiteral("TO"),
          QStringLiteral("(63) 3411-0000"),
          QStringLiteral("contato@mercado-demo.com.br"),
          QStringLiteral("A"),
          1,
          1,
          QStringLiteral("Maria José da Conceição"),
          QStringLiteral("11.444.777/0001-61"),
          QStringLiteral("123.456.789-09"),
          QStringLiteral("TO-012345/O-1"),
          QStringLiteral("contabilidade@escritorio-demo.com.br"),
          QStringLiteral("Rua das Mangueiras"),
          QStringLiteral("45"),
          QStringLiteral("77804-020"),
          QStringLiteral("(63) 3412-0000"),
          QStringLiteral("TO"),
          2,
          1});
    // The CFOPs a retailer books for its suppliers' usual CFOPs: purchases
    // for resale, with tax substitution (ICMS code 60), returns and
    // consignments, inside and outside the state.
    const char* conversoes[][3] = {{"5101", "1102", nullptr}, {"5102", "1102", nullptr}, {"5401", "1403", "60"},
                                   {"5403", "1403", "60"},    {"5405", "1403", "60"},    {"5910", "1910", nullptr},
                                   {"5202", "1202", nullptr}, {"5411", "1411", nullptr}, {"5949", "1949", nullptr},
                                   {"6101", "2102", nullptr}, {"6102", "2102", nullptr}, {"6401", "2403", "60"},
                                   {"6403", "2403", "60"},    {"6404", "2403", "60"},    {"6910", "2910", nullptr},
                                   {"6202", "2202", nullptr}, {"6411", "2411", nullptr}, {"6949", "2949", nullptr}};
    for (const auto& c : conversoes)
        exec(db,
             QStringLiteral("INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada, CST_ICMS) VALUES (:A, :B, :C)"),
             {QString::fromLatin1(c[0]), QString::fromLatin1(c[1]),
              c[2] ? QVariant(QString::fromLatin1(c[2])) : QVariant(QMetaType::fromType<QString>())});
}

// The revenue account the receipts' records name (analytic, level 5).
const QString kConta = QStringLiteral("3.1.01.001.0001");
const QString kNomeConta = QStringLiteral("RECEITA DE VENDAS DE MERCADORIAS");

// The SPED settings of store 001 (company row 1): a Lucro Presumido store
// (taxation 2), which files both SPED files, with the revenue codes of the
// cumulative contribution in M205 (PIS) and M605 (COFINS) and its revenue
// account. The company and accountant columns come from the back office at
// every store selection. A row whose taxation was never chosen gets these
// settings where it has none; any other row is kept as it is.
void preencheEmpresa(QSqlDatabase db) {
    QSqlQuery linha(db);
    if (!linha.prepare(QStringLiteral("SELECT CODLOJA, TRIBUTACAO FROM sped_empresa WHERE CODLOJA = :A OR "
                                      "LOJAQUORIX = :B")))
        throw std::runtime_error(linha.lastError().text().toStdString());
    linha.bindValue(0, 1);
    linha.bindValue(1, QStringLiteral("001"));
    if (!linha.exec())
        throw std::runtime_error(linha.lastError().text().toStdString());
    if (!linha.next()) {
        exec(db,
             QStringLiteral("INSERT INTO sped_empresa (CODLOJA, LOJAQUORIX, TRIBUTACAO, CODIGO_RECEITA_REGISTRO_M205, "
                            "CODIGO_RECEITA_REGISTRO_M605, TIPOCONTA_CONTABIL, NOME_CONTA_CONTABIL, CODCONTA_CONTABIL) "
                            "VALUES (:A, :B, :C, :D, :E, :F, :G, :H)"),
             {1, QStringLiteral("001"), 2, QStringLiteral("810902"), QStringLiteral("217201"), 1, kNomeConta, kConta});
    } else if (linha.value(1).isNull()) {
        exec(
            db,
            QStringLiteral("UPDATE sped_empresa SET TRIBUTACAO = :C, CODIGO_RECEITA_REGISTRO_M205 = "
                           "COALESCE(CODIGO_RECEITA_REGISTRO_M205, :D), CODIGO_RECEITA_REGISTRO_M605 = "
                           "COALESCE(CODIGO_RECEITA_REGISTRO_M605, :E), TIPOCONTA_CONTABIL = "
                           "COALESCE(TIPOCONTA_CONTABIL, :F), NOME_CONTA_CONTABIL = COALESCE(NOME_CONTA_CONTABIL, :G), "
                           "CODCONTA_CONTABIL = COALESCE(CODCONTA_CONTABIL, :H) WHERE CODLOJA = :A"),
            {2, QStringLiteral("810902"), QStringLiteral("217201"), 1, kNomeConta, kConta, linha.value(0)});
    }
}

// Sample CST conversion rows (IDs 1 to 12): outgoing and incoming IPI, PIS
// and COFINS codes. A database that already has rows keeps them.
void preencheCst(QSqlDatabase db) {
    QSqlQuery conta(db);
    if (!conta.exec(QStringLiteral("SELECT COUNT(*) FROM sped_cst_conversao")) || !conta.next())
        throw std::runtime_error(conta.lastError().text().toStdString());
    if (conta.value(0).toInt() > 0)
        return;
    const char* linhas[][6] = {
        {"50", "00", "01", "50", "01", "50"}, {"51", "01", "02", "50", "02", "50"},
        {"52", "02", "03", "50", "03", "50"}, {"53", "03", "04", "70", "04", "70"},
        {"54", "04", "05", "75", "05", "75"}, {"55", "05", "06", "73", "06", "73"},
        {"99", "49", "07", "71", "07", "71"}, {"50", "00", "08", "74", "08", "74"},
        {"50", "00", "09", "72", "09", "72"}, {"99", "49", "49", "98", "49", "98"},
        {"99", "49", "99", "99", "99", "99"}, {"50", "00", "01", "56", "01", "56"},
    };
    int id = 0;
    for (const auto& l : linhas)
        exec(db,
             QStringLiteral(
                 "INSERT INTO sped_cst_conversao (ID, CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, "
                 "CST_PIS_ENTRADA, CST_COFINS_SAIDA, CST_COFINS_ENTRADA) VALUES (:ID, :A, :B, :C, :D, :E, :F)"),
             {++id, l[0], l[1], l[2], l[3], l[4], l[5]});
}

// The back-office products of the demo store and their stock movements up to
// November 2026, for the inventory window's "Importar via BD".
void preencheEstoque(QSqlDatabase db) {
    const char* unidades[][2] = {{"1", "UN"}, {"2", "KG"}, {"3", "PCT"}};
    for (const auto& u : unidades)
        exec(db, QStringLiteral("INSERT INTO unidade (cdund, descrund) VALUES (:A, :B)"),
             {QString::fromLatin1(u[0]), QString::fromLatin1(u[1])});
    exec(db, QStringLiteral("INSERT INTO movim (cdmovim, e_s) VALUES (:A, :B)"), {1, QStringLiteral("E")});
    exec(db, QStringLiteral("INSERT INTO movim (cdmovim, e_s) VALUES (:A, :B)"), {2, QStringLiteral("S")});
    struct Produto {
        const char* codigo;
        const char* descricao;
        const char* custo;
        const char* unidade;
    };
    const Produto produtos[] = {
        {"1001", "Arroz tipo 1 5kg", "18.90", "1"},  {"1002", "Feijão carioca 1kg", "7.25", "1"},
        {"1003", "Açúcar cristal 1kg", "4.39", "1"}, {"1004", "Óleo de soja 900ml", "6.79", "1"},
        {"1005", "Café torrado 500g", "15.40", "3"}, {"1006", "Farinha de mandioca", "5.10", "2"}};
    for (const Produto& p : produtos)
        exec(db,
             QStringLiteral("INSERT INTO mercad (cdmrc, descrmerc, custo, cdund, status, tipoproduto) VALUES (:A, :B, "
                            ":C, :D, :E, :F)"),
             {QString::fromUtf8(p.codigo), QString::fromUtf8(p.descricao), QString::fromLatin1(p.custo),
              QString::fromLatin1(p.unidade), QStringLiteral("A"), QStringLiteral("P")});
    struct Movimento {
        int tipo;
        const char* codigo;
        const char* quantidade;
        const char* data;
    };
    const Movimento movimentos[] = {
        {1, "1001", "60", "2026-10-05"},   {2, "1001", "20", "2026-11-12"},  {1, "1002", "80", "2026-10-05"},
        {2, "1002", "18", "2026-11-20"},   {1, "1003", "150", "2026-11-03"}, {2, "1003", "30", "2026-11-25"},
        {1, "1004", "36", "2026-11-03"},   {1, "1005", "30", "2026-10-20"},  {2, "1005", "36", "2026-11-28"},
        {1, "1006", "18.5", "2026-11-10"}, {1, "1001", "50", "2026-12-02"}};
    for (const Movimento& m : movimentos)
        exec(db,
             QStringLiteral("INSERT INTO lancamovim (cdmovim, cdmrc, quantidade, lojaorg, DtMvMrc) VALUES (:A, :B, "
                            ":C, :D, CAST(:E AS DATE))"),
             {m.tipo, QString::fromLatin1(m.codigo), QString::fromLatin1(m.quantidade), QStringLiteral("001"),
              QString::fromLatin1(m.data)});
}

// Runs `trabalho` on the demo database file, then lets the file go.
void noBanco(const QString& arquivo, const QString& senha, const std::function<void(QSqlDatabase)>& trabalho) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("demo"));
        db.setDatabaseName(arquivo);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(senha);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        trabalho(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
}

void criaBanco(const QString& arquivo, const QString& senha) {
    app::CriaBancoFirebird(arquivo, QStringLiteral("SYSDBA"), senha);
    noBanco(arquivo, senha, [](QSqlDatabase db) {
        app::ExecutaScript(db, app::ScriptCriacao(app::Motor::Firebird));
        preencheDemo(db);
        preencheEmpresa(db);
        preencheCst(db);
        preencheEstoque(db);
    });
}

// What the demo store may lack in a database that has it: the company row,
// the sample CST rows, and the products and movements when there are none.
// Returns whether the products and movements were added.
bool completaLoja(QSqlDatabase db) {
    preencheEmpresa(db);
    preencheCst(db);
    bool vazio = false;
    {
        QSqlQuery q(db);
        vazio = q.exec(QStringLiteral("SELECT COUNT(*) FROM mercad")) && q.next() && q.value(0).toInt() == 0;
    }
    if (vazio)
        preencheEstoque(db);
    return vazio;
}

// A demo database of an earlier version gets the store's company row, the
// sample CST rows and the products and movements once, when it has none.
void completaBanco(const QString& arquivo, const QString& senha) {
    noBanco(arquivo, senha, [](QSqlDatabase db) {
        if (completaLoja(db))
            std::printf("Produtos e movimentos de estoque incluídos no banco de demonstração.\n");
    });
}

// Whether the database has the table (its name is one of the create
// script's, never a user's text).
bool temTabela(QSqlDatabase db, const char* tabela) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1 = 0").arg(QLatin1String(tabela)));
}

// Opens the server database; a login the server refuses (Firebird's user
// and password, MySQL's access denied with a password) is said in Portuguese
// before the server's own text.
void abreServidor(app::TConexao& conexao, const QString& nome) {
    try {
        conexao.Open();
    } catch (const app::EDatabaseError& e) {
        const QString& erro = e.message();
        if (!erro.contains(QLatin1String("user name and password are not defined")) &&
            !(erro.contains(QLatin1String("Access denied for user")) && erro.contains(QLatin1String("using password"))))
            throw;
        throw std::runtime_error(
            QStringLiteral("o banco %1 recusou o usuário %2 e a senha dada: confira a senha. Nada foi gravado.\n%3")
                .arg(nome, conexao.Param(QStringLiteral("User_Name")), erro)
                .toStdString());
    }
}

// The demo store on a server database: the create script's tables when it
// has none of them, then the store and its rows in one transaction.
void preparaServidor(app::TConexao& conexao, app::Motor motor, const QString& nome) {
    abreServidor(conexao, nome);
    QSqlDatabase db = conexao.database();
    const bool sistema = temTabela(db, "sped_empresa");
    if (!sistema && temTabela(db, "loja"))
        throw std::runtime_error(
            QStringLiteral("o banco %1 tem as tabelas da retaguarda (loja) e não as do sistema (sped_empresa): rode "
                           "nele o script %2 do sistema. Nada foi gravado.")
                .arg(nome,
                     motor == app::Motor::Firebird ? QStringLiteral("db/firebird.sql") : QStringLiteral("db/mysql.sql"))
                .toStdString());
    if (!sistema) {
        app::ExecutaScript(db, app::ScriptCriacao(motor));
        std::printf("Tabelas criadas no banco %s.\n", qPrintable(nome));
    }
    bool nova = false;
    try {
        platform::TTransacao transacao(conexao);
        nova =
            conexao
                .ExecSQLScalar(QStringLiteral("SELECT COUNT(*) FROM loja WHERE CdLoja = :A"), {QStringLiteral("001")})
                .toInt() == 0;
        if (nova)
            preencheDemo(db);
        completaLoja(db);
        transacao.Commit();
    } catch (const std::exception& e) {
        throw std::runtime_error(
            QStringLiteral("%1\nNada foi gravado no banco %2.").arg(QString::fromUtf8(e.what()), nome).toStdString());
    }
    if (nova)
        std::printf("Loja de demonstração 001 incluída no banco %s.\n", qPrintable(nome));
    else
        std::printf("A loja 001 já estava no banco %s: ela foi completada no que faltava.\n", qPrintable(nome));
}

// The first line of the standard input; on a terminal it is asked for and
// not shown as it is typed.
QString leSenha(const char* pergunta) {
#ifdef Q_OS_UNIX
    termios antes{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        std::fprintf(stderr, "%s", pergunta);
        termios semEco = antes;
        semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
#else
    std::fprintf(stderr, "%s", pergunta);
#endif
    std::string linha;
    std::getline(std::cin, linha);
#ifdef Q_OS_UNIX
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::fprintf(stderr, "\n");
    }
#endif
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();
    return QString::fromLocal8Bit(linha);
}

int emServidor(char** argv) {
    const bool firebird = std::strcmp(argv[1], "--firebird") == 0;
    app::TConexao conexao(QStringLiteral("demo_servidor"));
    QString nome;
    if (firebird) {
        nome = QString::fromLocal8Bit(argv[2]);
        conexao.SetParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
        conexao.SetParam(QStringLiteral("Database"), nome);
        conexao.SetParam(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
        conexao.SetParam(QStringLiteral("Password"), leSenha("Senha do usuário SYSDBA: "));
    } else {
        nome =
            QStringLiteral("%1 em %2:%3")
                .arg(QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        conexao.SetParam(QStringLiteral("DriverID"), QStringLiteral("MySQL"));
        conexao.SetParam(QStringLiteral("Server"), QString::fromLocal8Bit(argv[2]));
        conexao.SetParam(QStringLiteral("Port"), QString::fromLocal8Bit(argv[3]));
        conexao.SetParam(QStringLiteral("Database"), QString::fromLocal8Bit(argv[4]));
        conexao.SetParam(QStringLiteral("User_Name"), QString::fromLocal8Bit(argv[5]));
        conexao.SetParam(
            QStringLiteral("Password"),
            leSenha(qPrintable(QStringLiteral("Senha do usuário %1: ").arg(QString::fromLocal8Bit(argv[5])))));
    }
    try {
        preparaServidor(conexao, firebird ? app::Motor::Firebird : app::Motor::MySQL, nome);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Falha na preparação da demonstração: %s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication a(argc, argv);
    const bool servidor = argc > 1 && (std::strcmp(argv[1], "--firebird") == 0 || std::strcmp(argv[1], "--mysql") == 0);
    if (servidor ? argc != (std::strcmp(argv[1], "--firebird") == 0 ? 3 : 6)
                 : (argc != 3 && argc != 4) || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "uso: quorix_demo_setup <pasta da demonstração> <pasta do programa> [pasta dos XML de exemplo]\n"
                     "     quorix_demo_setup --firebird <servidor/porta:arquivo>\n"
                     "     quorix_demo_setup --mysql <servidor> <porta> <banco> <usuário>\n"
                     "(com --firebird e --mysql a senha vem da primeira linha da entrada padrão)\n");
        return 2;
    }
    if (servidor)
        return emServidor(argv);
    try {
        const QString pastaDemo = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
        const QString pastaPrograma = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
        QDir().mkpath(pastaDemo);
        const QString configuracao = pastaPrograma + QStringLiteral("/quorix_sped.ini");

        app::TConfiguracao c = app::TConfiguracao::Carrega(configuracao);
        if (c.SenhaAdministrador.isEmpty())
            c.SenhaAdministrador = aleatorio(QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789"), 16);
        if (c.ChaveSenha.isEmpty())
            c.ChaveSenha = aleatorio(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "), 94);
        c.BancoPadrao = pastaDemo + QStringLiteral("/ESTOQUE.FDB");
        c.IniRetaguarda = pastaDemo + QStringLiteral("/QuorixWeb.ini");

        if (!QFile::exists(c.BancoPadrao)) {
            criaBanco(c.BancoPadrao, c.SenhaAdministrador);
            std::printf("Banco de demonstração criado: %s\n", qPrintable(c.BancoPadrao));
        } else {
            completaBanco(c.BancoPadrao, c.SenhaAdministrador);
        }
        platform::IniFile web(c.IniRetaguarda);
        web.WriteString(QStringLiteral("Web"), QStringLiteral("Servidor"), QString());
        web.WriteString(QStringLiteral("Web"), QStringLiteral("dataBase"), c.BancoPadrao);
        web.WriteString(QStringLiteral("Web"), QStringLiteral("Porta"), QString());
        web.WriteString(QStringLiteral("Web"), QStringLiteral("protocolo"), QStringLiteral("TCPIP"));
        c.Grava(configuracao);
        // The import dialogs open at the sample XML folders (the received
        // ones in "entrada", the issued ones in "saida"), unless the user
        // already has NF-e settings of their own.
        if (argc == 4) {
            const QString nfeIni = pastaPrograma + QStringLiteral("/dados/nf-e/Nfe-000.ini");
            if (!QFile::exists(nfeIni)) {
                QDir().mkpath(QFileInfo(nfeIni).absolutePath());
                const QString xml = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
                platform::IniFile nfe(nfeIni);
                nfe.WriteString(QStringLiteral("Geral"), QStringLiteral("PathSalvar"), xml);
                nfe.WriteString(QStringLiteral("Geral"), QStringLiteral("PathEntrada"),
                                xml + QStringLiteral("/entrada"));
                nfe.WriteString(QStringLiteral("Geral"), QStringLiteral("PathSaida"), xml + QStringLiteral("/saida"));
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Falha na preparação da demonstração: %s\n", e.what());
        return 1;
    }
}
