/*
 * Accepts a taxpayer number by reducing the text to its digits and recomputing both check digits;
 * the second covers the first as well, so both must match.
 */
#include "core/conciliacao/Documentos.h"

#include <vector>

namespace zovran::conciliacao {

namespace {

// The digits, or empty when the text holds a character the masks do not use.
std::vector<int> digitos(const QString& t) {
    std::vector<int> d;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128)
            d.push_back(c.unicode() - '0');
        else if (c != u' ' && c != u'.' && c != u'/' && c != u'-' && c != u'_')
            return {};
    }
    return d;
}

bool todosIguais(const std::vector<int>& d) {
    for (int x : d)
        if (x != d.front()) return false;
    return true;
}

// Reads the first pesos.size() digits, so d must be at least that long. A sum of 162 leaves 8 and
// gives 3; remainders 0 and 1 give 0.
int digitoVerificador(const std::vector<int>& d, const std::vector<int>& pesos) {
    int soma = 0;
    for (size_t i = 0; i < pesos.size(); ++i) soma += d[i] * pesos[i];
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

}  // namespace

bool cnpjValido(const QString& texto) {
    const auto d = digitos(texto);
    if (d.size() != 14 || todosIguais(d)) return false;
    return digitoVerificador(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[12] &&
           digitoVerificador(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[13];
}

bool cpfValido(const QString& texto) {
    const auto d = digitos(texto);
    // Repeated digits need their own test: eleven ones satisfy the arithmetic, as the sums 54 and
    // 65 both leave 10 and give 1.
    if (d.size() != 11 || todosIguais(d)) return false;
    return digitoVerificador(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[9] &&
           digitoVerificador(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[10];
}

}  // namespace zovran::conciliacao
