#!/usr/bin/python3
"""Writes the contacts files the import tests read, with python3-vobject as
the independent writer: one file each of vCard 2.1, 3.0 and 4.0 cards.
Run once from this folder; the files are kept beside it."""

import quopri

import vobject


def card(version, fn=None, n=None, bday=None, extra=()):
    c = vobject.vCard()
    c.add('version').value = version
    if fn is not None:
        c.add('fn').value = fn
    if n is not None:
        c.add('n').value = vobject.vcard.Name(**n)
    if bday is not None:
        c.add('bday').value = bday
    for name, value, params in extra:
        line = c.add(name)
        line.value = value
        for key, v in params.items():
            line.params[key] = [v]
    return c.serialize(validate=False)


def quoted_printable(text):
    return quopri.encodestring(text.encode('utf-8')).decode('ascii').replace('=\n', '=\r\n')


def write(name, text):
    with open(name, 'w', encoding='utf-8', newline='') as f:
        f.write(text)


v21 = [
    card('2.1', fn='Анна Смирнова', bday='1985-04-12'),
    card('2.1', fn='Борис Кузнецов', bday='--0705'),
    card('2.1', n=dict(family='Попова', given='Вера'), bday='19920229',
         extra=[('x-anniversary', '2012-08-18', {})]),
    card('2.1', fn='Emoji 🎂 Friend', bday='2000-01-01'),
    card('2.1', fn='Без дня рождения'),
]
# A phone's quoted-printable name, which vobject does not encode itself.
qp_name = 'Григорий Длинноимённый-Многосложный Александрович'
v21.append('BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:'
           + quoted_printable(qp_name) + '\r\nBDAY:1970-10-10\r\nEND:VCARD\r\n')
write('cards21.vcf', ''.join(v21))

write('cards30.vcf', ''.join([
    card('3.0', fn='Дмитрий Соколов', bday='1979-12-31T00:00:00Z'),
    card('3.0', fn='Евгения Александровна Очень-Длинная-Фамилия-Чтобы-Строка-Непременно-Сложилась', bday='1992-03-08'),
    card('3.0', fn='Жанна', bday='--03-21'),
]))

write('cards40.vcf', ''.join([
    card('4.0', fn='Зоя Морозова', bday='19600115', extra=[('anniversary', '19850601', {})]),
    card('4.0', fn='Игорь', bday='--1102'),
]))
