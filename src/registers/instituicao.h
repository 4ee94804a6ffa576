#pragma once

// The financial institutions of register 1601 (sped_instituicao_financeira),
// shared by every store: checked, inserted or updated by their code,
// deleted and searched; the launch window offers the active ones.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <vector>

namespace registers {

struct TInstituicao {
    QString ID; // "Código": empty for a new institution
    QString Nome;
    QString CNPJ;
    QString Situacao; // "ATIVA" or "INATIVA"
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CodMunicipio;
};

// Outcome of the "CNPJ/CPF" check when the field is left.
enum class TChecagemDocumento {
    Vazio,           // nothing to check
    Valido,          // a CNPJ or CPF whose check digits match
    CnpjInvalido,    // 14 digits and capital letters (the alphanumeric CNPJ), check digits wrong
    CpfInvalido,     // 11 digits, check digits wrong
    TamanhoInvalido, // neither 14 nor 11 characters
    NaoNumerico,     // 14 characters not all digits and capitals, or 11 not all digits
};
TChecagemDocumento ChecaDocumento(const QString& texto);
// The message of each failed outcome (empty for Vazio and Valido).
QString MensagemDocumento(TChecagemDocumento c);

// An active institution of the launch window's lookup.
struct TInstituicaoAtiva {
    QString Nome;
    QString CNPJ;
};

class TCadastroInstituicao {
public:
    explicit TCadastroInstituicao(QSqlDatabase db) : m_db(std::move(db)) {}

    // The first empty field's message, or an empty text.
    static QString Valida(const TInstituicao& i);
    // Updates the institution by its code, or inserts it when it has none
    // (Tipo "VENDA"); the texts as they stand.
    void Grava(const TInstituicao& i) const;
    // Deletes by code (nothing without one); the launches naming it stay.
    void Exclui(const QString& id) const;

    // The search of TF_consultarparticipante: a prefix of the name or the
    // code, then, when that finds nothing, of the CNPJ too.
    QSqlQuery Busca(const QString& texto) const;
    static TInstituicao DoRegistro(const QSqlRecord& r);

    // The active institutions (text Nome, key CNPJ) and their count.
    std::vector<TInstituicaoAtiva> Ativas() const;
    int ContaAtivas() const;

private:
    QSqlDatabase m_db;
};

} // namespace registers
