#!/usr/bin/env python3
"""Writes the record-file fixtures byte by byte from the layout tables, independently of the
program's writer. Run it from this folder; the outputs are committed."""
import struct

K = 7  # shift of the general result file (installation default)


def text(value: bytes, capacity: int) -> bytes:
    value = value[:capacity]
    return bytes([len(value)]) + value + bytes(capacity - len(value))


def shift(value: bytes) -> bytes:
    return bytes((b - K) % 256 for b in value)


def i32(v: int) -> bytes:
    return struct.pack('<i', v)


def cp(s: str) -> bytes:
    return s.encode('cp1251')


def general_run(name, institution, elapsed, time, mode, shuffled, pupil, klass, date, test,
                percent, score, percents, answers):
    rec = (text(shift(name), 4) + text(institution, 10) + i32(elapsed) + text(time, 8) + bytes(3)
           + i32(mode) + bytes([shuffled, 1]) + text(pupil, 20) + text(klass, 4) + text(date, 8)
           + text(test, 25) + bytes(1) + i32(percent) + i32(score) + i32(len(percents)))
    rec += bytes(140 - len(rec))
    assert len(rec) == 140
    out = rec
    for p in percents:
        out += bytes(112) + i32(p) + bytes(24)
    for a in answers:
        out += bytes(116) + text(a, 20) + bytes(3)
    return out


general = general_run(b'k507', cp('ЗОШ12'), 754, b'09:05:07', 2, 1,
                      cp('Шевченко-Ковальчук Тарас'), cp('10-А'), b'07.03.24',
                      cp('Алгебра. Квадратні рівняння, 8 клас'), 50, 61, [100, 0],
                      [b'1010', cp('відповідь довша за двадцять')])
general += general_run(b'M123', cp('ЗОШ12') + b'-' + shift(b'47213'), 60, b'23:59:59', 4, 0,
                       cp('Іван'), cp(' -'), b'31.12.99', cp('Тест'), 100, 120, [100], [b'ab'])
open('general.Db', 'wb').write(general)

monitor = b''
def monitor_run(errors, picks, counted, name, pupil):
    out = b''
    for v in errors:
        out += bytes(4) + i32(v) + bytes(36)
    for v in picks:
        out += bytes(8) + i32(v) + bytes(32)
    for v in counted:
        out += bytes(12) + i32(v) + bytes(28)
    out += bytes(16) + text(name, 4) + text(pupil, 20) + bytes(2)
    return out

monitor += monitor_run([0, 1], [2, 0], [0, 3], b'k507', cp('Шевченко-Ковальчук Тарас'))
monitor += monitor_run([2, 0], [0, 0], [0, 0], b'Y100', b'Y100')
open('Monitor.dm', 'wb').write(monitor)

# Y507.rez: a Training run of two tasks served in the order 2, 1; the task at position 2 was not
# answered. Header line 1 holds the letter and the digit values; line 5 the done flags; the
# matching record's code line holds the byte 13 (an item without an answer).
CRLF = b'\r\n'
def lines(*items):
    return b''.join(i + CRLF for i in items)

rez = lines(b'Y\x05\x00\x07', b'\x01', b'2', b'2', b'\x01\x00', b'5', b'0', b'1', b'3', b'125', b'1',
            cp('Петренко Олена '), b'', b'05.09.24', b'08:03:01')
rez += lines(b'2', b'0', cp('Столиця України?'), b'1', b'1', b'2',
             b'3', b'010', cp('Львів'), cp('Київ'), cp('Одеса'))
rez += lines(b'1', b'4', cp('Пари'), b'0', b'2', b'',
             b'2', b'Fe', b'Cu', b'\x0d\x0e', b'--', cp('мідь'), cp('залізо'))
open('Y507.rez', 'wb').write(rez)

# chemistry.dm: the monitoring file of the demo chemistry test (six tasks worth 1, 3, 1, 3, 4, 4
# points): six runs by their error points per task. Y103's interactive file is deleted in the
# tests that use it, so the charts leave it out; Y102's pupil gave no name.
chemistry = b''
for name, pupil, errors in [
        (b'Y100', cp('Андрій Шевченко'), [0, 0, 0, 0, 0, 0]),
        (b'Y101', cp('Богдана'), [1, 0, 0, 1, 0, 2]),
        (b'Y102', b'Y102', [1, 2, 1, 2, 2, 1]),
        (b'Y103', cp('Видалений'), [1, 3, 1, 3, 4, 4]),
        (b'Y104', cp('Вікторія Коваленко'), [1, 3, 1, 3, 3, 3]),
        (b'Y105', cp('Олег'), [0, 0, 0, 0, 0, 1])]:
    chemistry += monitor_run(errors, [0] * 6, [0] * 6, name, pupil)
open('chemistry.dm', 'wb').write(chemistry)
