<?xml version="1.0" encoding="utf-8"?>
<history>История</history>
<program>Программа</program>
<map>Карта</map>
<language>Язык</language>
<rus>Русский</rus>
<eng>English</eng>
<ger>Deutsch</ger>
<menu_contacts>Контакты</menu_contacts>
<menu_about>О программе</menu_about>
<exit>Выход</exit>
<menu>Меню</menu>
<btn_history>История города</btn_history>
<btn_program>Программа праздника</btn_program>
<btn_map>Карта города</btn_map>
<btn_history1>Основание города</btn_history1>
<btn_history2>Цехи и ярмарки</btn_history2>
<btn_history3>Праздник сквозь века</btn_history3>
<june> июня</june>
<on_map>на карте</on_map>
<contacts>Контакты\nОргкомитет Дней Старой Велтравы\nРатуша, Рыночная площадь, 1\n\nСправочная: +7 000 000-00-00\nежедневно с 8:00 до 24:00\n\nПервая помощь: палатка у ратуши</contacts>
<about>Quellar\nпутеводитель по празднику\n\nДни Старой Велтравы, 18–21 июня\n\nПрограмма, карта города и страницы истории на трёх языках.\n\nВерсия 1.0</about>
